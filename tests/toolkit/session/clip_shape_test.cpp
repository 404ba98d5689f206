// The clip the library receives keeps the shape the file describes: events
// ordered for mixing (transients, then continuous events, each in start
// order), a shorter length cutting events rather than the walk, and
// refusals for clips with nothing to render. What authoring tools write
// (trailing commas, values a hair outside their range) is accepted.
#include <gtest/gtest.h>

#include "toolkit/clip/input_error.h"
#include "toolkit/clip_files/clip_files.h"
#include "toolkit/device/default_actuator.h"
#include "toolkit/session/render.h"

namespace qvx_toolkit {
namespace {

const std::string kData = QVX_DATA_DIR;

std::string allText(const std::vector<std::string> &lines) {
    std::string s;
    for (const auto &l : lines) s += l + "\n";
    return s;
}

RenderResult renderWithDefaults(const Clip &clip) {
    static const ProfilePtr profile = defaultProfile();
    return renderClip(clip, *profile, defaultMotor(), false);
}

// The library renders in stored order and ends its walk at the first event
// that does not fit; ordered, every event of the file is rendered. (The file
// has no version: its intensities, written linear in output, are read as
// their square roots.)
TEST(ClipShape, EventsReachTheLibraryTransientsFirstEachInStartOrderEqualStartsInFileOrder) {
    ImportReport report;
    const Clip clip = loadClip(kData + "/out_of_order.json", {}, report);
    std::vector<std::pair<int32_t, int32_t>> startAndIntensity;
    for (const auto &e : clip.events) startAndIntensity.emplace_back(e.start, e.intensity);
    EXPECT_EQ(startAndIntensity, (std::vector<std::pair<int32_t, int32_t>>{
                                     {100, 71}, {100, 89}, {300, 100}, {0, 77}}));
    EXPECT_NE(allText(report.notes).find("4 events moved"), std::string::npos);
    const RenderResult r = renderWithDefaults(clip);
    EXPECT_FALSE(r.walk.ended) << r.walk.endReason;
    EXPECT_EQ(r.walk.eventsRendered, 4);
}

// Continuous 0-300 ms, transients at 100 and 280 ms, continuous 400-600 ms:
// what each length keeps, and that the library then renders all of it at
// every rate (the cut leaves the millisecond the renderer shaves off).
TEST(ClipShape, ShorterDurationShortensContinuousEventsAndDropsWhatDoesNotFit) {
    const std::string text = R"({"events": [
      {"start": 0, "type": "continuous", "duration": 300, "intensity": 100, "sharpness": 50},
      {"start": 100, "type": "transient", "intensity": 100, "sharpness": 50},
      {"start": 280, "type": "transient", "intensity": 100, "sharpness": 50},
      {"start": 400, "type": "continuous", "duration": 200, "intensity": 100, "sharpness": 50}]})";
    const struct {
        int32_t duration;
        std::vector<std::pair<int32_t, int32_t>> kept;  // start, duration
        const char *warning;
    } cases[] = {
        {602, {{100, 0}, {280, 0}, {0, 300}, {400, 200}}, nullptr},
        {601, {{100, 0}, {280, 0}, {0, 300}, {400, 200}}, nullptr},
        {600,
         {{100, 0}, {280, 0}, {0, 300}, {400, 199}},
         "continuous at 400 ms: duration shortened from 200 to 199 ms"},
        {350, {{100, 0}, {280, 0}, {0, 300}}, "dropped, not fitting before the end: continuous at 400 ms"},
        {250,
         {{100, 0}, {0, 249}},
         "a.json: --duration 250 ms cuts the clip (it runs to 601 ms); continuous at 0 ms: "
         "duration shortened from 300 to 249 ms; dropped, not fitting before the end: transient "
         "at 280 ms, continuous at 400 ms"},
        {120,
         {{0, 119}},
         "dropped, not fitting before the end: transient at 100 ms, transient at 280 ms, "
         "continuous at 400 ms"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.duration);
        ImportReport report;
        Clip clip = importClip(parseJsonText(text, "a.json"), "a.json", report);
        ClipOptions options;
        options.durationMs = c.duration;
        finishClip(clip, "a.json", options, report);
        std::vector<std::pair<int32_t, int32_t>> kept;
        for (const auto &e : clip.events) kept.emplace_back(e.start, e.duration);
        EXPECT_EQ(kept, c.kept);
        // What was dropped stays known, for a plot to show it.
        EXPECT_EQ(report.droppedByDuration.size() + clip.events.size(), 4u);
        if (c.warning) {
            ASSERT_EQ(report.warnings.size(), 1u);
            EXPECT_NE(report.warnings[0].find(c.warning), std::string::npos) << report.warnings[0];
        } else {
            EXPECT_TRUE(report.warnings.empty());
        }
        for (int32_t rate : {8000, 24000, 44100, 192000}) {
            clip.fs = rate;
            const RenderResult r = renderWithDefaults(clip);
            EXPECT_FALSE(r.walk.ended) << rate << " Hz: " << r.walk.endReason;
            EXPECT_EQ(r.walk.eventsRendered, static_cast<int>(c.kept.size())) << rate << " Hz";
        }
    }
}

TEST(ClipShape, NothingToRenderIsRefusedSayingWhy) {
    const struct {
        const char *name;
        const char *text;
        std::optional<int32_t> duration;
        const char *message;
    } cases[] = {
        {"a.json", R"({"events": []})", {}, "a.json: nothing to render: the clip has no events"},
        {"a.ahap",
         R"({"Pattern": [{"Event": {"Time": 0, "EventType": "AudioCustom"}}]})",
         {},
         "a.ahap: nothing to render: every event (1) is of a type without an equivalent here"},
        {"a.ahap",
         R"({"Pattern": [{"Event": {"Time": 0, "EventType": "HapticContinuous", "EventDuration": 0}}]})",
         {},
         "a.ahap: nothing to render: every event lasts 0 ms"},
        {"a.haptic",
         R"({"signals": {"continuous": {"envelopes": {"amplitude": [{"time": 0.1, "amplitude": 0.8}]}}}})",
         {},
         "amplitude: nothing to render: the amplitude envelope spans no time"},
        {"a.json",
         R"({"events": [{"start": 10, "type": "transient", "intensity": 100, "sharpness": 50}]})",
         30,
         "a.json: nothing to render: --duration 30 ms leaves no event that fits (the first, "
         "transient at 10 ms, needs 51 ms)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ImportReport report;
        ClipOptions options;
        options.durationMs = c.duration;
        try {
            Clip clip = importClip(parseJsonText(c.text, c.name), c.name, report);
            finishClip(clip, c.name, options, report);
            ADD_FAILURE() << "accepted";
        } catch (const InputError &e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// A continuous event of 0 ms plays nothing, but the library would end its
// walk there and lose every later event.
TEST(ClipShape, ZeroLengthEventsAmongOthersAreDroppedWithAWarning) {
    const std::string text = R"({"events": [
      {"start": 0, "type": "continuous", "duration": 0, "intensity": 80, "sharpness": 50},
      {"start": 100, "type": "transient", "intensity": 80, "sharpness": 50},
      {"start": 150, "type": "continuous", "duration": 0, "intensity": 80, "sharpness": 50}]})";
    ImportReport report;
    Clip clip = importClip(parseJsonText(text, "a.json"), "a.json", report);
    finishClip(clip, "a.json", {}, report);
    ASSERT_EQ(clip.events.size(), 1u);
    EXPECT_EQ(clip.events[0].start, 100);
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_EQ(report.warnings[0],
              "a.json: dropped, lasting 0 ms: continuous at 0 ms, continuous at 150 ms");
    const RenderResult r = renderWithDefaults(clip);
    EXPECT_FALSE(r.walk.ended) << r.walk.endReason;
    EXPECT_EQ(r.walk.eventsRendered, 1);
}

// With emphasis but an envelope that spans no time, the transients are the
// clip, and the notes claim no continuous event.
TEST(ClipShape, NotesClaimOnlyTheEventsThatExist) {
    const std::string text = R"({"signals": {"continuous": {"envelopes": {"amplitude": [
      {"time": 0.1, "amplitude": 0.8, "emphasis": {"amplitude": 1, "frequency": 0.5}}]}}}})";
    ImportReport report;
    Clip clip = importClip(parseJsonText(text, "a.haptic"), "a.haptic", report);
    finishClip(clip, "a.haptic", {}, report);
    ASSERT_EQ(clip.events.size(), 1u);
    EXPECT_FALSE(isContinuousType(clip.events[0].type));
    const std::string notes = allText(report.notes);
    EXPECT_EQ(notes.find("one continuous event"), std::string::npos) << notes;
    EXPECT_EQ(notes.find("rendered after the continuous event"), std::string::npos) << notes;
    EXPECT_NE(notes.find("no continuous event"), std::string::npos) << notes;
}

// Trailing commas as authoring tools leave them, and values outside their
// range clamped with one warning naming each value and its range.
TEST(ClipShape, AcceptsTrailingCommasAndClampsValuesOutsideTheirRange) {
    ImportReport report;
    const Clip clip = loadClip(kData + "/trailing_commas.ahap", {}, report);
    ASSERT_EQ(clip.events.size(), 2u);
    const ClipEvent &transient = clip.events[0], &continuous = clip.events[1];
    ASSERT_TRUE(isContinuousType(continuous.type));
    EXPECT_EQ(continuous.intensity, 100);
    EXPECT_EQ(transient.sharpness, 0);
    EXPECT_NE(allText(report.notes).find("9 trailing commas"), std::string::npos)
        << allText(report.notes);
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_NE(report.warnings[0].find(
                  "2 parameter values outside their range clamped into it: "
                  "Pattern[0].Event.EventParameters[0].ParameterValue = 1.2 to 1 (range 0 to 1); "
                  "Pattern[1].Event.EventParameters[0].ParameterValue = -0.25 to 0 (range 0 to 1)"),
              std::string::npos)
        << report.warnings[0];

    ImportReport haptic;
    const Clip h =
        importClip(parseJsonText(R"({"version": {"major": 1}, "signals": {"continuous": {"envelopes": {"amplitude": [
      {"time": 0, "amplitude": 1.5}, {"time": 0.1, "amplitude": -0.5}]}}}})",
                                 "a.haptic"),
                   "a.haptic", haptic);
    ASSERT_EQ(h.intensityCurves.size(), 1u);
    EXPECT_EQ(h.intensityCurves[0].front(), (CurvePoint{0, 100}));
    EXPECT_EQ(h.intensityCurves[0].back(), (CurvePoint{100, 0}));
    ASSERT_EQ(haptic.warnings.size(), 1u);
    EXPECT_NE(haptic.warnings[0].find("amplitude[1].amplitude = -0.5 to 0 (range 0 to 1)"),
              std::string::npos);
}

}  // namespace
}  // namespace qvx_toolkit
