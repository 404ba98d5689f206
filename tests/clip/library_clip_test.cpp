#include <gtest/gtest.h>

#include <utility>

#include "clip/library_clip.h"

namespace qvx_clip {
namespace {

std::vector<int32_t> wordsOf(const int32_t *p, std::size_t n) { return {p, p + n}; }

TEST(LibraryClip, PacksEventsAndCurvesWhereTheRecordReadsThem) {
    Clip clip;
    clip.events = {{10, kTypeTransient, 4, 80, -30}, {50, kTypeContinuous, 200, -60, 20}};
    Curve longCurve;  // points past the slots are not packed
    for (int32_t i = 0; i < 70; ++i) longCurve.push_back({i, 2 * i});
    clip.intensityCurves = {{{50, 100}, {250, 0}}, longCurve};
    clip.totalTime = 300;
    clip.fs = 48000;

    const LibraryClip r = toLibraryClip(clip);
    EXPECT_EQ(r.para.eventNum, 2);
    EXPECT_EQ(r.para.intsyCurveNum, 2);
    EXPECT_EQ(r.para.sharpCurveNum, 0);
    EXPECT_EQ(r.para.totalTime, 300);
    EXPECT_EQ(r.para.fs, 48000);
    EXPECT_EQ(wordsOf(r.para.events, 2 * QVX_EVENT_WORDS),
              (std::vector<int32_t>{10, 0, 4, 80, -30, 0, 0, 0, 0, 50, 1, 200, -60, 20, 0, 0, 0, 0}));
    // Curve 0's trailing slots stay 0, which ends it after its two points.
    const std::vector<int32_t> times = wordsOf(r.para.intsyCurveTime, 2 * kCurveSlots);
    const std::vector<int32_t> values = wordsOf(r.para.intsyCurveValue, 2 * kCurveSlots);
    EXPECT_EQ(times[0], 50);
    EXPECT_EQ(times[1], 250);
    EXPECT_EQ(values[1], 0);
    for (std::size_t k = 2; k < kCurveSlots; ++k) ASSERT_EQ(times[k], 0) << k;
    EXPECT_EQ(times[kCurveSlots + 63], 63);
    EXPECT_EQ(values[kCurveSlots + 63], 126);
    // An array whose count is 0 is handed over as null.
    EXPECT_EQ(r.para.sharpCurveTime, nullptr);
    EXPECT_EQ(r.para.sharpCurveValue, nullptr);
    EXPECT_EQ(toLibraryClip(Clip{}).para.events, nullptr);
}

TEST(LibraryClip, RecordFollowsItsArraysWhenMoved) {
    Clip clip;
    clip.events = {{0, kTypeContinuous, 100, 100, 50}};
    clip.sharpnessCurves = {{{0, 0}, {100, 40}}};
    clip.totalTime = 101;
    clip.fs = 24000;
    LibraryClip target = toLibraryClip(Clip{});
    {
        LibraryClip source = toLibraryClip(clip);
        target = std::move(source);
    }
    EXPECT_EQ(target.para.events, target.events.data());
    EXPECT_EQ(target.para.sharpCurveTime, target.sharpnessTimes.data());
    EXPECT_EQ(target.para.sharpCurveValue, target.sharpnessValues.data());
    EXPECT_EQ(target.para.eventNum, 1);
    EXPECT_EQ(target.para.sharpCurveNum, 1);
    const LibraryClip moved(std::move(target));
    EXPECT_EQ(moved.para.events, moved.events.data());
    EXPECT_EQ(moved.para.totalTime, 101);
}

// Words given as they stand keep their spare words; counts come from whole
// events and whole curves.
TEST(LibraryClip, WordsAreTakenAsTheyStand) {
    std::vector<int32_t> events{0, 1, 50, 100, 50, 7, 8, 9, 10};
    std::vector<int32_t> times(2 * kCurveSlots, 0), values(2 * kCurveSlots, 0);
    const LibraryClip r = libraryClipOfWords(events, times, values, {}, {}, 60, 8000);
    EXPECT_EQ(r.para.eventNum, 1);
    EXPECT_EQ(r.para.intsyCurveNum, 2);
    EXPECT_EQ(r.para.sharpCurveNum, 0);
    EXPECT_EQ(wordsOf(r.para.events, QVX_EVENT_WORDS), events);
    EXPECT_EQ(r.para.totalTime, 60);
    EXPECT_EQ(r.para.fs, 8000);
}

}  // namespace
}  // namespace qvx_clip
