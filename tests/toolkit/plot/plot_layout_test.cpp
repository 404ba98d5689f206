// What every plot promises its reader, checked on the drawing itself: no
// label runs into another or is crossed by a line, at the plot's own size
// and at the smallest the options allow; requested values on their own
// percent axis, without jumps at event edges; what --duration dropped, the
// simulation's event strip, F0 and the peak of the frequency map, and the
// bank's axis saying what its values are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "toolkit/device/default_actuator.h"
#include "toolkit/clip_files/clip_files.h"
#include "toolkit/plot/bank_plot.h"
#include "toolkit/plot/drive_plot.h"
#include "toolkit/plot/felt_plot.h"
#include "toolkit/plot/frequency_map_plot.h"
#include "toolkit/plot/simulation_plot.h"
#include "toolkit/session/clip_simulation.h"

namespace qvx_toolkit {
namespace {

const std::string kExamples = QVX_EXAMPLES_DIR;
const std::string kData = QVX_DATA_DIR;

struct Box {
    double x0, y0, x1, y1;
};

// Where a text's glyphs lie: its estimated width, cap height above the
// baseline and a little below it.
Box textBox(const PlotItem& t) {
    const double w = labelWidth(t.text, t.fontSize);
    const double x0 = t.anchor < 0 ? t.xy[0] : t.anchor == 0 ? t.xy[0] - w / 2 : t.xy[0] - w;
    return {x0, t.xy[1] - 0.72 * t.fontSize, x0 + w, t.xy[1] + 0.2 * t.fontSize};
}

bool overlap(const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

bool isWhiteBox(const PlotItem& it) {
    return it.kind == PlotItem::Rect && it.fill.r == 1 && it.fill.g == 1 && it.fill.b == 1 && it.fill.a > 0.5;
}

// Straight lines a text could be crossed by: two-point polylines (grids,
// levels, markers) and the edges of outlined rectangles (frames).
std::vector<Box> straightLines(const PlotScene& s) {
    std::vector<Box> out;
    for (const PlotItem& it : s.items) {
        if (it.kind == PlotItem::Polyline && it.xy.size() == 4 &&
            (it.xy[0] == it.xy[2] || it.xy[1] == it.xy[3])) {
            out.push_back({std::min(it.xy[0], it.xy[2]), std::min(it.xy[1], it.xy[3]),
                           std::max(it.xy[0], it.xy[2]), std::max(it.xy[1], it.xy[3])});
        }
        if (it.kind == PlotItem::Rect && it.stroke.a > 0) {
            const double x = it.xy[0], y = it.xy[1], w = it.xy[2], h = it.xy[3];
            out.insert(out.end(), {{x, y, x + w, y}, {x, y + h, x + w, y + h}, {x, y, x, y + h}, {x + w, y, x + w, y + h}});
        }
    }
    return out;
}

void expectLabelsClear(const PlotScene& s) {
    std::vector<std::pair<Box, std::string>> texts;
    const std::vector<Box> lines = straightLines(s);
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        const PlotItem& t = s.items[i];
        if (t.kind != PlotItem::Text || t.text.empty()) continue;
        const Box b = textBox(t);
        for (const auto& [other, name] : texts) {
            EXPECT_FALSE(overlap(b, other)) << "'" << t.text << "' runs into '" << name << "'";
        }
        texts.emplace_back(b, t.text);
        if (i > 0 && isWhiteBox(s.items[i - 1])) continue;  // drawn over what lies under it
        const Box inner{b.x0 + 1, b.y0 + 1, b.x1 - 1, b.y1 - 1};
        for (const Box& l : lines) {
            const Box widened{l.x0 - 0.5, l.y0 - 0.5, l.x1 + 0.5, l.y1 + 0.5};
            EXPECT_FALSE(overlap(inner, widened))
                << "'" << t.text << "' is crossed by the line " << l.x0 << "," << l.y0 << " to " << l.x1 << "," << l.y1;
        }
    }
    for (const PlotItem& it : s.items) {
        if (it.kind == PlotItem::Text) EXPECT_LE(textBox(it).x1, s.width + 1) << "'" << it.text << "' leaves the page";
    }
}

struct Rendered {
    Clip clip;
    ImportReport report;
    RenderResult result;
};

Rendered render(const std::string& path, std::optional<int32_t> durationMs = std::nullopt) {
    Rendered r;
    ClipOptions options;
    options.durationMs = durationMs;
    r.clip = loadClip(path, options, r.report);
    r.result = renderClip(r.clip, *defaultProfile(), defaultMotor(), false);
    return r;
}

const PlotView kSmallest{400, 300};

TEST(PlotLayout, NoLabelRunsIntoAnotherOrIsCrossedByALine) {
    const Rendered swell = render(kExamples + "/swell.json");
    const Rendered walk = render(kData + "/walk_ends.json");
    const Rendered cut = render(kData + "/out_of_order.json", 150);
    const ClipSimulation sim = simulateRender(swell.clip, swell.result, defaultMotor(), "m", 0.1, 0.45);
    std::vector<qvx_sim::FrequencyMapPoint> map;
    for (int k = 0; k <= 20; ++k) {
        const double f = 128 + 6.35 * k;
        map.push_back({5 * k, f, 0.4 / (1 + std::pow((f - 172) / 15, 2)), 0.7 / (1 + std::pow((f - 170) / 10, 2))});
    }
    for (const PlotView& view : {PlotView{}, kSmallest, PlotView{2400, 1400}}) {
        SCOPED_TRACE(std::to_string(view.width) + " x " + std::to_string(view.height));
        for (const Rendered* r : {&swell, &walk, &cut}) {
            SCOPED_TRACE(r->report.format + " " + std::to_string(r->clip.events.size()) + " events");
            expectLabelsClear(driveSignalPlot("some/dir/clip.json", r->clip, r->result, r->report.droppedByDuration, view));
        }
        {
            SCOPED_TRACE("simulation");
            expectLabelsClear(simulationPlot("a/swell.json", swell.clip, swell.result, sim.simulation, {}, view));
        }
        {
            SCOPED_TRACE("frequency map");
            expectLabelsClear(frequencyMapPlot("frequency to output acceleration: p.json", map, 0.1, 170, view));
        }
        {
            SCOPED_TRACE("felt strength");
            qvx_bringup::FeltCurves felt;
            for (int k = 0; k <= 10; ++k) {
                const int x = 10 * k;
                felt.clickVsIntensity.push_back({x, 50, 200, 0.006 * x, 20});
                felt.continuousVsIntensity.push_back({x, 50, 170, 0.011 * x, 25});
                felt.clickVsSharpness.push_back({100, x, 130 + 1.7 * x, 0.6 - 0.001 * x, 22});
                felt.continuousVsSharpness.push_back({100, x, 130 + 1.2 * x, 0.3 + 0.008 * x, 24});
            }
            expectLabelsClear(feltStrengthPlot("felt strength: m.json", "laws; simulated on a 100 g device", felt, view));
        }
        {
            SCOPED_TRACE("bank");
            expectLabelsClear(bankPlot("wave bank: built-in profile", *defaultProfile(), view));
        }
    }
}

bool sameColor(const Rgba& a, const Rgba& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

const PlotItem* textItem(const PlotScene& s, const std::string& t) {
    for (const PlotItem& it : s.items) {
        if (it.kind == PlotItem::Text && it.text == t) return &it;
    }
    return nullptr;
}

// examples/swell.json: a continuous event under curves that start and end
// with it, a transient, and a second continuous event under a sharpness
// curve starting with it. Its requested lines lie below the drive, within
// the 0 and 100 % ticks, and nowhere step at an event's edge.
TEST(PlotLayout, RequestedValuesHaveTheirOwnAxisAndNoJumpsAtEventEdges) {
    const Rendered swell = render(kExamples + "/swell.json");
    const PlotScene s = driveSignalPlot("swell.json", swell.clip, swell.result);
    const PlotItem* zero = textItem(s, "0 %");
    const PlotItem* hundred = textItem(s, "100 %");
    const PlotItem* driveBottom = textItem(s, "-1");
    ASSERT_TRUE(zero && hundred && driveBottom);
    EXPECT_GT(hundred->xy[1], driveBottom->xy[1]) << "the percent axis lies under the drive's";
    const Rgba intensity{0.85, 0.45, 0.0}, sharpness{0.55, 0.2, 0.7};
    std::size_t lines = 0;
    for (const PlotItem& it : s.items) {
        if (it.kind != PlotItem::Polyline || it.xy.size() <= 4) continue;
        if (!sameColor(it.stroke, intensity) && !sameColor(it.stroke, sharpness)) continue;
        ++lines;
        for (std::size_t k = 1; k < it.xy.size(); k += 2) {
            EXPECT_GE(it.xy[k], hundred->xy[1] - 4 - 1e-9);
            EXPECT_LE(it.xy[k], zero->xy[1] - 4 + 1e-9);
        }
        // At the event's edges the line takes the curves' values there: its
        // first and last steps (2 px, about 2 ms) move by no more than the
        // curves do in that time, never by a jump to the event's own value.
        const std::size_t n = it.xy.size();
        EXPECT_LT(std::fabs(it.xy[3] - it.xy[1]), 3.0) << "a jump at the start, x = " << it.xy[0];
        EXPECT_LT(std::fabs(it.xy[n - 1] - it.xy[n - 3]), 3.0) << "a jump at the end, x = " << it.xy[n - 2];
    }
    EXPECT_EQ(lines, 6u);  // intensity and sharpness over the three events
}

// --duration 150 on out_of_order.json drops the transient at 300 ms: the
// plot still reaches it, draws it in grey and shades what was cut.
TEST(PlotLayout, EventsDroppedByDurationAreDrawnAndMarked) {
    const Rendered cut = render(kData + "/out_of_order.json", 150);
    ASSERT_EQ(cut.report.droppedByDuration.size(), 1u);
    const PlotScene s = driveSignalPlot("o.json", cut.clip, cut.result, cut.report.droppedByDuration);
    EXPECT_NE(textItem(s, "T dropped"), nullptr);
    EXPECT_NE(textItem(s, "cut by --duration"), nullptr);
    EXPECT_NE(textItem(s, "300"), nullptr) << "the time axis reaches the dropped event";
    const bool greySpan = std::any_of(s.items.begin(), s.items.end(), [](const PlotItem& it) {
        return it.kind == PlotItem::Rect && sameColor(it.fill, kDropped) && it.fill.a < 1;
    });
    EXPECT_TRUE(greySpan);
}

TEST(PlotLayout, SimulationPlotHasTheEventStripAndFrequencyMapMarksF0AndItsPeak) {
    const Rendered swell = render(kExamples + "/swell.json");
    const ClipSimulation sim = simulateRender(swell.clip, swell.result, defaultMotor(), "m", 0.1, NAN);
    const PlotScene s = simulationPlot("swell.json", swell.clip, swell.result, sim.simulation);
    // Labelled as the file numbers them, though the click is stored first.
    for (const char* t : {"C0", "T1", "C2", "C", "T"}) EXPECT_NE(textItem(s, t), nullptr) << t;
    EXPECT_EQ(textItem(s, "T0"), nullptr);

    const std::vector<qvx_sim::FrequencyMapPoint> map = {{0, 128, 0.1, 0.12}, {50, 171, 0.37, 0.6}, {100, 255, 0.15, 0.16}};
    const PlotScene m = frequencyMapPlot("map", map, 0.1, 170);
    EXPECT_NE(textItem(m, "F0 170 Hz"), nullptr);
    EXPECT_NE(textItem(m, "peak 0.370 g at 171.0 Hz"), nullptr);
    // F0 outside the map's range still shows: the axis widens to it.
    EXPECT_NE(textItem(frequencyMapPlot("map", map, 0.1, 110), "F0 110 Hz"), nullptr);

    const PlotScene b = bankPlot("bank", *defaultProfile());
    EXPECT_NE(textItem(b, "class 1: relative displacement"), nullptr);
}

// The view's size is the page's; its time range is what the drive shows:
// every point of the trace within the frame, the ticks starting at --from.
TEST(PlotLayout, ViewSetsTheSizeAndTheTimeShown) {
    const Rendered swell = render(kExamples + "/swell.json");
    PlotView view;
    view.width = 900;
    view.height = 500;
    view.fromMs = 600;
    view.toMs = 800;
    const PlotScene s = driveSignalPlot("swell.json", swell.clip, swell.result, {}, view);
    EXPECT_EQ(s.width, 900);
    EXPECT_EQ(s.height, 500);
    EXPECT_NE(textItem(s, "600"), nullptr);
    EXPECT_NE(textItem(s, "800"), nullptr);
    EXPECT_EQ(textItem(s, "400"), nullptr);
    const Rgba signal{0.05, 0.25, 0.65};
    for (const PlotItem& it : s.items) {
        if (it.kind != PlotItem::Polyline || !sameColor(it.stroke, signal)) continue;
        ASSERT_GT(it.xy.size(), 100u);
        for (std::size_t k = 0; k < it.xy.size(); k += 2) {
            EXPECT_GE(it.xy[k], 70 - 0.5);
            EXPECT_LE(it.xy[k], 900 - 60 + 0.5);
        }
    }
}

}  // namespace
}  // namespace qvx_toolkit
