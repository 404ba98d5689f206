/*
 * Builds plots as lists of drawing items in pixel coordinates, without writing any file. A Frame
 * maps data values to pixels, small helpers make lines, rectangles and text, and axes adds the
 * grid and labels. driveSignalPlot shows one render with its event spans, and bankPlot shows a
 * profile's waveforms, one panel per class. Order in the list matters: backgrounds and spans are
 * added before the curves that must stay visible over them.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "plot/plot_scene.h"

namespace qvx_cli {

namespace {

const Rgba kInk{0.15, 0.15, 0.15};
const Rgba kGrid{0.85, 0.85, 0.85};
const Rgba kSignal{0.05, 0.25, 0.65};
const Rgba kLevel{0.8, 0.1, 0.1};
const Rgba kTransient{0.95, 0.55, 0.1, 0.28};
const Rgba kContinuous{0.2, 0.6, 0.3, 0.18};
const Rgba kSkipped{0.5, 0.5, 0.5, 0.15};

// Pixel y grows downwards, so py measures from y1. With top 74, height 400 and a range of -1 to 1,
// the value 0.5 lands at 174. Both ranges must have a nonzero span, as px and py divide by it.
struct Frame {
    double left, top, width, height;  // pixels
    double x0, x1, y0, y1;            // data range
    double px(double x) const { return left + (x - x0) / (x1 - x0) * width; }
    double py(double y) const { return top + (y1 - y) / (y1 - y0) * height; }
};

// Points are a flat list of x, y, x, y in pixels.
PlotItem line(std::vector<double> xy, Rgba stroke, double width = 1.0, bool dashed = false) {
    PlotItem it;
    it.kind = PlotItem::Polyline;
    it.xy = std::move(xy);
    it.stroke = stroke;
    it.width = width;
    it.dashed = dashed;
    return it;
}

PlotItem rect(double x, double y, double w, double h, Rgba fill, Rgba stroke = {0, 0, 0, 0}) {
    PlotItem it;
    it.kind = PlotItem::Rect;
    it.xy = {x, y, w, h};
    it.fill = fill;
    it.stroke = stroke;
    return it;
}

// Anchor says which part of the text sits at x: axes passes 0 for labels centred on a tick and 1
// for labels that end left of the frame.
PlotItem text(double x, double y, std::string s, double size = 12, int anchor = -1, Rgba color = kInk) {
    PlotItem it;
    it.kind = PlotItem::Text;
    it.xy = {x, y};
    it.text = std::move(s);
    it.fontSize = size;
    it.anchor = anchor;
    it.fill = color;
    return it;
}

std::string fmt(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

// 1, 2 or 5 times a power of ten, giving about `target` steps over `span`.
double niceStep(double span, int target) {
    // The span must be positive for the logarithm. A span of 3 with target 10 gives raw 0.3 and p
    // 0.1; 0.1 and 0.2 are too small, so the step is 0.5.
    double raw = span / target;
    double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * p >= raw) return m * p;
    }
    // Reached only if rounding puts ten times p just below raw.
    return 10 * p;
}

void axes(PlotScene& s, const Frame& f, const std::string& xLabel, const std::string& yLabel, double yStep) {
    double xStep = niceStep(f.x1 - f.x0, 10);
    // Starts at the first multiple of the step inside the range. The small slack keeps the last
    // grid line when repeated addition overshoots the end slightly.
    for (double x = std::ceil(f.x0 / xStep) * xStep; x <= f.x1 + 1e-9; x += xStep) {
        s.items.push_back(line({f.px(x), f.top, f.px(x), f.top + f.height}, kGrid));
        // Rounding to a multiple of the step removes the drift of repeated addition from the
        // label.
        s.items.push_back(text(f.px(x), f.top + f.height + 16, fmt(std::round(x / xStep) * xStep), 11, 0));
    }
    for (double y = std::ceil(f.y0 / yStep) * yStep; y <= f.y1 + 1e-9; y += yStep) {
        s.items.push_back(line({f.left, f.py(y), f.left + f.width, f.py(y)}, kGrid));
        s.items.push_back(text(f.left - 6, f.py(y) + 4, fmt(std::round(y / yStep) * yStep), 11, 1));
    }
    s.items.push_back(rect(f.left, f.top, f.width, f.height, {0, 0, 0, 0}, kInk));
    s.items.push_back(text(f.left + f.width / 2, f.top + f.height + 34, xLabel, 12, 0));
    s.items.push_back(text(f.left - 48, f.top - 8, yLabel, 12, -1));
}

// Min and max per pixel column keep every peak visible however long the clip.
std::vector<double> envelopeTrace(const Frame& f, const std::vector<float>& v, double rate) {
    std::vector<double> xy;
    const int columns = static_cast<int>(f.width);
    // Up to two samples per pixel column, each sample is drawn at its own time; an empty signal
    // gives an empty line.
    if (v.size() <= static_cast<std::size_t>(2 * columns)) {
        for (std::size_t i = 0; i < v.size(); ++i) {
            xy.push_back(f.px(i / rate));
            xy.push_back(f.py(v[i]));
        }
        return xy;
    }
    for (int c = 0; c < columns; ++c) {
        // Each column ends where the next begins, so no sample is lost, and with more than two
        // samples per column no range is empty. With 10000 samples and 800 columns, column 0 takes
        // samples 0-11 and column 1 takes 12-24. This path ignores the rate, so the frame must
        // span exactly the signal's length.
        std::size_t a = v.size() * static_cast<std::size_t>(c) / static_cast<std::size_t>(columns);
        std::size_t b = v.size() * static_cast<std::size_t>(c + 1) / static_cast<std::size_t>(columns);
        auto [lo, hi] = std::minmax_element(v.begin() + static_cast<std::ptrdiff_t>(a), v.begin() + static_cast<std::ptrdiff_t>(b));
        double x = f.left + c + 0.5;
        // Low then high draws a vertical stroke, and the polyline links it to the next column.
        xy.insert(xy.end(), {x, f.py(*lo), x, f.py(*hi)});
    }
    return xy;
}

}  // namespace

PlotScene driveSignalPlot(const std::string& title, const Clip& clip, const RenderResult& result) {
    PlotScene s;
    const auto& v = result.samples;
    const double rate = clip.fs;
    double peak = 0;
    for (float x : v) peak = std::max(peak, static_cast<double>(std::fabs(x)));
    // Rounds the peak up to a tenth, so 1.23 gives 1.3; the scale never shrinks below full drive.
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
        const auto& e = clip.events[i];
        const bool cont = isContinuousType(e.type);
        // The comparison is strict, so the event at endedAtEvent is greyed as well.
        const bool rendered = !result.walk.ended || static_cast<int>(i) < result.walk.endedAtEvent;
        double t0 = e.start / 1000.0, t1 = static_cast<double>(eventEndMs(e)) / 1000.0;
        t1 = std::min(t1, f.x1);
        if (t0 > f.x1) continue;
        // At least 1.5 pixels wide, so a very short event still shows.
        double x0 = f.px(t0), x1 = std::max(f.px(t1), x0 + 1.5);
        Rgba fill = !rendered ? kSkipped : cont ? kContinuous : kTransient;
        // Continuous events fill the upper band, transients the lower one,
        // so overlapping events stay distinguishable.
        double y = cont ? f.top : f.top + f.height / 2, h = f.height / 2;
        s.items.push_back(rect(x0, y, x1 - x0, h, fill));
        const std::string label = std::string(cont ? "C" : "T") + std::to_string(i);
        const double labelSize = 10, labelWidth = 0.62 * labelSize * static_cast<double>(label.size());
        double& lastEnd = labelEnd[cont ? 0 : 1];
        // "T0" at x0 = 100 starts at 102 and is estimated 12.4 wide, ending at 114.4; the next
        // label in that band needs x0 above 115.4.
        if (x0 + 2 > lastEnd + 3) {
            s.items.push_back(text(x0 + 2, cont ? f.top + 13 : f.top + f.height - 5, label, labelSize, -1));
            lastEnd = x0 + 2 + labelWidth;
        }
    }
    // Added after the spans, so grid lines stay visible across them.
    axes(s, f, "time (s)", "drive (fraction of Umax)", yMax > 1.5 ? 0.5 : 0.25);
    for (double level : {0.95, -0.95}) {
        s.items.push_back(line({f.left, f.py(level), f.left + f.width, f.py(level)}, kLevel, 1.0, true));
    }
    s.items.push_back(text(f.left + f.width + 6, f.py(0.95) + 4, "+0.95", 11, -1, kLevel));
    s.items.push_back(text(f.left + f.width + 6, f.py(-0.95) + 4, "-0.95", 11, -1, kLevel));
    s.items.push_back(line(envelopeTrace(f, v, rate), kSignal, 1.0));

    char info[160];
    std::snprintf(info, sizeof info, "%zu samples at %d Hz, peak %.4f, %d of %zu events rendered", v.size(), clip.fs, peak,
                  result.walk.eventsRendered, clip.events.size());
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

PlotScene bankPlot(const std::string& title, const DevPara& p) {
    PlotScene s;
    s.height = 860;
    s.items.push_back(rect(0, 0, s.width, s.height, {1, 1, 1}));
    s.items.push_back(text(70, 26, title, 15));
    // Limits the count to the bank's array size, so the loops stay in bounds; a count of 0 leaves
    // the panels empty.
    const int n = std::clamp(p.WaveNum, 0, QVX_BANK_SIZE);
    double tMax = 1, yMax = 0;
    for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
        for (int i = 0; i < n; ++i) {
            double len = std::clamp<double>(p.awaveLen[c][i], 0, QVX_BANK_WAVE_LEN);
            // Lengths count samples, 24 to the millisecond, so 48 samples take 2 ms. All panels
            // share the longest time and the largest amplitude, which lets classes be compared by
            // eye.
            tMax = std::max(tMax, len / 24.0);
            for (int k = 0; k < static_cast<int>(len); ++k) yMax = std::max(yMax, static_cast<double>(std::fabs(p.awaveBank[c][i][k])));
        }
    }
    // An empty or all-zero bank would give the frame no height to divide by.
    if (!(yMax > 0)) yMax = 1;
    const double panel = (s.height - 60) / QVX_WAVE_CLASSES;
    for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
        Frame f{70, 50 + c * panel + 14, s.width - 230, panel - 60, 0, tMax, -yMax * 1.05, yMax * 1.05};
        axes(s, f, "time (ms)", "class " + std::to_string(c) + " displacement (mm)", niceStep(2 * yMax, 4));
        for (int i = 0; i < n; ++i) {
            // Runs from 0 for the first waveform to 1 for the last, turning blue into red; a
            // single waveform takes 0 and avoids dividing by zero.
            double hue = n > 1 ? static_cast<double>(i) / (n - 1) : 0;
            Rgba color{0.1 + 0.8 * hue, 0.3, 0.9 - 0.8 * hue};
            std::vector<double> xy;
            int len = static_cast<int>(std::clamp<double>(p.awaveLen[c][i], 0, QVX_BANK_WAVE_LEN));
            for (int k = 0; k < len; ++k) xy.insert(xy.end(), {f.px(k / 24.0), f.py(p.awaveBank[c][i][k])});
            if (!xy.empty()) s.items.push_back(line(xy, color, 1.0));
            // A waveform index has the same colour in every class, so one legend is enough.
            if (c == 0) {
                s.items.push_back(rect(s.width - 150, 60 + i * 18, 12, 10, color));
                s.items.push_back(text(s.width - 134, 69 + i * 18, fmt(p.awaveFreq[i]) + " Hz", 11));
            }
        }
    }
    return s;
}

}  // namespace qvx_cli
