// What a designer reads off the drive plot: the file it shows, the time in
// units that suit the clip, every event in the strip with labels that never
// overlap, what was not rendered and where the walk ended in red, and what
// each event asked for on the percent axis.
#include <gtest/gtest.h>

#include <algorithm>

#include "toolkit/plot/drive_plot.h"

namespace qvx_toolkit {
namespace {

bool sameColor(const Rgba& a, const Rgba& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

bool hasText(const PlotScene& s, const std::string& t) {
    return std::any_of(s.items.begin(), s.items.end(),
                       [&](const PlotItem& it) { return it.kind == PlotItem::Text && it.text == t; });
}

bool hasTextStarting(const PlotScene& s, const std::string& t) {
    return std::any_of(s.items.begin(), s.items.end(),
                       [&](const PlotItem& it) { return it.kind == PlotItem::Text && it.text.rfind(t, 0) == 0; });
}

// Transients every `spacing` ms, and the walk ended at event `endedAt` (or not).
struct Plotted {
    Clip clip;
    RenderResult result;
    PlotScene scene;
};

Plotted plot(int events, int spacing, int endedAt = -1) {
    Plotted p;
    p.clip.fs = 24000;
    for (int i = 0; i < events; ++i) {
        ClipEvent e;
        e.start = i * spacing;
        e.intensity = 40;
        e.sharpness = 80;
        p.clip.events.push_back(e);
    }
    p.clip.totalTime = static_cast<int32_t>(clipLengthForEvents(p.clip));
    p.result.samples.assign(static_cast<std::size_t>(outputSampleCount(p.clip)), 0.0f);
    p.result.walk.eventsRendered = endedAt < 0 ? events : endedAt;
    p.result.walk.ended = endedAt >= 0;
    p.result.walk.endedAtEvent = endedAt;
    p.result.walk.end = qvx::WalkEnd::kSpanPastClip;
    p.result.walk.endReason = "evS + evD > totalTimeLen";
    p.scene = driveSignalPlot("some/dir/clip.ahap", p.clip, p.result);
    return p;
}

TEST(DrivePlot, TitleIsTheFileNameAndTimeReadsInMillisecondsUnderTwoSeconds) {
    const PlotScene shortClip = plot(3, 500).scene;  // 1041 ms
    EXPECT_TRUE(hasText(shortClip, "clip.ahap"));
    EXPECT_TRUE(hasText(shortClip, "some/dir/clip.ahap"));
    EXPECT_TRUE(hasText(shortClip, "time (ms)"));
    EXPECT_TRUE(hasText(shortClip, "1000"));
    const PlotScene longClip = plot(3, 1000).scene;  // 2041 ms
    EXPECT_TRUE(hasText(longClip, "time (s)"));
}

// However dense the events, no two labels of the strip overlap, and the
// labels thin out rather than vanish.
TEST(DrivePlot, EventLabelsNeverCollide) {
    for (int spacing : {200, 40, 7, 1}) {
        SCOPED_TRACE(spacing);
        const PlotScene s = plot(120, spacing).scene;
        std::vector<std::pair<double, double>> spans;
        for (const PlotItem& it : s.items) {
            if (it.kind == PlotItem::Text && it.text.size() > 1 && it.text[0] == 'T' &&
                std::all_of(it.text.begin() + 1, it.text.end(), ::isdigit)) {
                spans.emplace_back(it.xy[0], it.xy[0] + labelWidth(it.text, it.fontSize));
            }
        }
        ASSERT_FALSE(spans.empty());
        std::sort(spans.begin(), spans.end());
        for (std::size_t i = 1; i < spans.size(); ++i) {
            EXPECT_GT(spans[i].first, spans[i - 1].second) << "labels " << i - 1 << " and " << i << " overlap";
        }
    }
}

TEST(DrivePlot, SparseEventsAreAllLabelled) {
    const PlotScene s = plot(12, 150).scene;
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(hasText(s, "T" + std::to_string(i))) << i;
}

TEST(DrivePlot, UnrenderedEventsAndTheWalksEndAreRed) {
    const Plotted p = plot(5, 100, 3);
    std::size_t redSpans = 0, redLines = 0;
    for (const PlotItem& it : p.scene.items) {
        if (it.kind == PlotItem::Rect && sameColor(it.fill, kNotRendered)) ++redSpans;
        if (it.kind == PlotItem::Polyline && sameColor(it.stroke, kNotRendered)) ++redLines;
    }
    EXPECT_EQ(redSpans, 2u + 1u);  // events 3 and 4, and the legend's swatch
    EXPECT_EQ(redLines, 3u);  // the walk's end through the drive, requested and strip panels
    EXPECT_TRUE(hasText(p.scene, "walk ended"));
    EXPECT_TRUE(hasTextStarting(p.scene, "walk ended at event 3 (transient at 300 ms): the event runs to"));
    EXPECT_TRUE(hasText(p.scene, "T3"));

    const Plotted whole = plot(5, 100);
    EXPECT_FALSE(hasText(whole.scene, "walk ended"));
    EXPECT_FALSE(hasTextStarting(whole.scene, "walk ended"));
}

// Each event's 40 % intensity and 80 % sharpness are drawn at those heights
// of the percent axis, over the event.
TEST(DrivePlot, RequestedIntensityAndSharpnessOnTheirOwnAxis) {
    const PlotScene s = plot(2, 500).scene;
    const PlotItem* zero = nullptr;
    const PlotItem* hundred = nullptr;
    for (const PlotItem& it : s.items) {
        if (it.kind == PlotItem::Text && it.text == "0 %") zero = &it;
        if (it.kind == PlotItem::Text && it.text == "100 %") hundred = &it;
    }
    ASSERT_TRUE(zero && hundred);
    const auto heightOf = [&](double percent) {
        return zero->xy[1] + (hundred->xy[1] - zero->xy[1]) * percent / 100.0;
    };
    std::size_t intensity = 0, sharpness = 0;
    for (const PlotItem& it : s.items) {
        if (it.kind != PlotItem::Polyline || it.xy.size() < 4) continue;
        const bool flat = std::abs(it.xy[1] - it.xy[it.xy.size() - 1]) < 1e-9;
        // Tick labels sit a few pixels off their ticks; 40 and 80 % lie
        // over a hundred pixels apart.
        if (flat && !it.dashed && std::abs(it.xy[1] - heightOf(40)) < 5) ++intensity;
        if (flat && it.dashed && std::abs(it.xy[1] - heightOf(80)) < 5) ++sharpness;
    }
    EXPECT_EQ(intensity, 2u);
    EXPECT_EQ(sharpness, 2u);
}

}  // namespace
}  // namespace qvx_toolkit
