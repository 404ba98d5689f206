#include "plot/drive_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qvx_cli {

namespace {

const Rgba kSignal{0.05, 0.25, 0.65};
const Rgba kLevel{0.8, 0.1, 0.1};
const Rgba kTransient{0.95, 0.55, 0.1, 0.28};
const Rgba kContinuous{0.2, 0.6, 0.3, 0.18};
const Rgba kSkipped{0.5, 0.5, 0.5, 0.15};

}  // namespace

PlotScene driveSignalPlot(const std::string &title, const Clip &clip, const RenderResult &result) {
    PlotScene s;
    const auto &v = result.samples;
    const double rate = clip.fs;
    double peak = 0;
    for (float x : v) peak = std::max(peak, static_cast<double>(std::fabs(x)));
    const double yMax = std::max(1.0, std::ceil(peak * 10) / 10);
    // The right margin holds the labels of the 0.95 levels, clear of the frame.
    Frame f{70, 74, s.width - 130, s.height - 144, 0, std::max(v.size() / rate, 1e-3), -yMax, yMax};

    s.items.push_back(rect(0, 0, s.width, s.height, {1, 1, 1}));
    // Event spans under everything else. A transient is drawn over the 40 ms
    // it may occupy, a continuous event over its duration; events after the
    // one that ended the walk are greyed. A label that would run into the one
    // before it in its band is left out: the span still shows.
    double labelEnd[2] = {-1e9, -1e9};
    for (std::size_t i = 0; i < clip.events.size(); ++i) {
        const auto &e = clip.events[i];
        const bool cont = isContinuousType(e.type);
        const bool rendered = !result.walk.ended || static_cast<int>(i) < result.walk.endedAtEvent;
        double t0 = e.start / 1000.0, t1 = static_cast<double>(eventEndMs(e)) / 1000.0;
        t1 = std::min(t1, f.x1);
        if (t0 > f.x1) continue;
        double x0 = f.px(t0), x1 = std::max(f.px(t1), x0 + 1.5);
        Rgba fill = !rendered ? kSkipped : cont ? kContinuous : kTransient;
        // Continuous events fill the upper band, transients the lower one,
        // so overlapping events stay distinguishable.
        double y = cont ? f.top : f.top + f.height / 2, h = f.height / 2;
        s.items.push_back(rect(x0, y, x1 - x0, h, fill));
        const std::string label = std::string(cont ? "C" : "T") + std::to_string(i);
        const double labelSize = 10,
                     labelWidth = 0.62 * labelSize * static_cast<double>(label.size());
        double &lastEnd = labelEnd[cont ? 0 : 1];
        if (x0 + 2 > lastEnd + 3) {
            s.items.push_back(
                text(x0 + 2, cont ? f.top + 13 : f.top + f.height - 5, label, labelSize, -1));
            lastEnd = x0 + 2 + labelWidth;
        }
    }
    axes(s, f, "time (s)", "drive (fraction of Umax)", yMax > 1.5 ? 0.5 : 0.25);
    for (double level : {0.95, -0.95}) {
        s.items.push_back(
            line({f.left, f.py(level), f.left + f.width, f.py(level)}, kLevel, 1.0, true));
    }
    s.items.push_back(text(f.left + f.width + 6, f.py(0.95) + 4, "+0.95", 11, -1, kLevel));
    s.items.push_back(text(f.left + f.width + 6, f.py(-0.95) + 4, "-0.95", 11, -1, kLevel));
    s.items.push_back(line(envelopeTrace(f, v, rate), kSignal, 1.0));

    char info[160];
    std::snprintf(info, sizeof info, "%zu samples at %d Hz, peak %.4f, %d of %zu events rendered",
                  v.size(), clip.fs, peak, result.walk.eventsRendered, clip.events.size());
    s.items.push_back(text(f.left, 24, title, 15, -1));
    s.items.push_back(text(f.left, 44, info, 11, -1));
    double lx = f.left + f.width;
    s.items.push_back(rect(lx - 300, 30, 12, 10, kTransient));
    s.items.push_back(text(lx - 284, 39, "transient", 11));
    s.items.push_back(rect(lx - 210, 30, 12, 10, kContinuous));
    s.items.push_back(text(lx - 194, 39, "continuous", 11));
    s.items.push_back(rect(lx - 110, 30, 12, 10, kSkipped));
    s.items.push_back(text(lx - 94, 39, "not rendered", 11));
    return s;
}

}  // namespace qvx_cli
