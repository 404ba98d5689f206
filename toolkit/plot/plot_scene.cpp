#include "toolkit/plot/plot_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qvx_toolkit {

PlotItem line(std::vector<double> xy, Rgba stroke, double width, bool dashed) {
    PlotItem it;
    it.kind = PlotItem::Polyline;
    it.xy = std::move(xy);
    it.stroke = stroke;
    it.width = width;
    it.dashed = dashed;
    return it;
}

// A Rect stores x, y, width and height in xy, so xy[3] is the height that a plot may change
// afterwards.
PlotItem rect(double x, double y, double w, double h, Rgba fill, Rgba stroke) {
    PlotItem it;
    it.kind = PlotItem::Rect;
    it.xy = {x, y, w, h};
    it.fill = fill;
    it.stroke = stroke;
    return it;
}

PlotItem text(double x, double y, std::string s, double size, int anchor, Rgba color) {
    PlotItem it;
    it.kind = PlotItem::Text;
    it.xy = {x, y};
    it.text = std::move(s);
    it.fontSize = size;
    it.anchor = anchor;
    it.fill = color;
    return it;
}

std::string shortNumber(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

// Returns the smallest step of 1, 2, 5 or 10 times a power of ten that splits the span into at
// most about target parts. A span of 7 with target 5 gives raw 1.4 and so a step of 2. The span
// must be positive.
double niceStep(double span, int target) {
    double raw = span / target;
    double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * p >= raw) return m * p;
    }
    // Reached when rounding in the logarithm leaves raw just above the largest candidate.
    return 10 * p;
}

double tickStep(double span, double pixels, int target, double spacing) {
    double step = niceStep(span, std::max(1, target));
    // Up the ladder of 1, 2, 5 until the labels clear each other.
    while (pixels * step / span < spacing) {
        // The small addition keeps an exact power of ten from falling into the decade below when
        // its logarithm comes out a hair too low.
        const double p = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        const double m = step / p;
        // The limits 1.5 and 3.5 lie between the rungs 1, 2 and 5, so a mantissa that is slightly
        // off still picks the right next one.
        step = (m < 1.5 ? 2 : m < 3.5 ? 5 : 10) * p;
    }
    return step;
}

void xGrid(PlotScene &s, const Frame &f, bool labels) {
    // Time and frequency labels run to five characters ("40000"): room for them.
    double xStep = tickStep(f.x1 - f.x0, f.width, 10, 44);
    // Starts at the first multiple of the step inside the frame. The tolerance at the end keeps
    // the last tick when repeated addition overshoots slightly.
    for (double x = std::ceil(f.x0 / xStep) * xStep; x <= f.x1 + 1e-9; x += xStep) {
        s.items.push_back(line({f.px(x), f.top, f.px(x), f.top + f.height}, kGrid));
        if (labels) {
            // Snapping to a whole multiple removes the summed error, which near zero would print
            // as something like 2.8e-17. Adding 0.0 turns a negative zero into a plain one, so the
            // label never reads "-0".
            s.items.push_back(text(f.px(x), f.top + f.height + 16,
                                   shortNumber(std::round(x / xStep) * xStep + 0.0), 11, 0));
        }
    }
}

void axes(PlotScene &s, const Frame &f, const std::string &xLabel, const std::string &yLabel,
          double yStep, bool xTickLabels, const std::string &tickSuffix) {
    xGrid(s, f, xTickLabels);
    for (double y = std::ceil(f.y0 / yStep) * yStep; y <= f.y1 + 1e-9; y += yStep) {
        s.items.push_back(line({f.left, f.py(y), f.left + f.width, f.py(y)}, kGrid));
        s.items.push_back(text(f.left - 6, f.py(y) + 4,
                               shortNumber(std::round(y / yStep) * yStep + 0.0) + tickSuffix, 11,
                               1));
    }
    s.items.push_back(rect(f.left, f.top, f.width, f.height, {0, 0, 0, 0}, kInk));
    if (!xLabel.empty()) {
        s.items.push_back(text(f.left + f.width / 2, f.top + f.height + 34, xLabel, 12, 0));
    }
    s.items.push_back(text(f.left - 48, f.top - 8, yLabel, 12, -1));
}

void label(PlotScene &s, double x, double y, const std::string &t, double size, int anchor,
           Rgba color) {
    const double w = labelWidth(t, size);
    // Works out the box's left edge from the anchor: negative means the text starts at x, zero
    // that it is centred there, positive that it ends there.
    const double x0 = anchor < 0 ? x : anchor == 0 ? x - w / 2 : x - w;
    // The baseline is at y; the box covers the ascent and a little descent.
    s.items.push_back(rect(x0 - 2, y - size, w + 4, size * 1.3, {1, 1, 1, 0.9}));
    s.items.push_back(text(x, y, t, size, anchor, color));
}

// Breaks at spaces only, so a word wider than maxWidth keeps a row to itself. Returns the baseline
// for the next row, ready for further text; an empty string adds nothing and returns y unchanged.
double wrappedText(PlotScene &s, double x, double y, const std::string &t, double size,
                   double maxWidth, double lineHeight, Rgba color) {
    std::string row;
    std::size_t at = 0;
    while (at <= t.size()) {
        std::size_t space = t.find(' ', at);
        if (space == std::string::npos) space = t.size();
        const std::string word = t.substr(at, space - at);
        const std::string longer = row.empty() ? word : row + " " + word;
        if (!row.empty() && labelWidth(longer, size) > maxWidth) {
            s.items.push_back(text(x, y, row, size, -1, color));
            y += lineHeight;
            row = word;
        } else {
            row = longer;
        }
        at = space + 1;
    }
    if (!row.empty()) {
        s.items.push_back(text(x, y, row, size, -1, color));
        y += lineHeight;
    }
    return y;
}

double LegendFlow::place(double width) {
    // A key wider than the whole row is placed at the row's start instead of leaving an empty row
    // above it.
    if (x > left && x + width > right) {
        x = left;
        y += rowHeight;
    }
    const double at = x;
    x += width;
    return at;
}

std::pair<double, double> shownRangeMs(const PlotView &view, double endMs) {
    // NaN marks a limit the user did not set; a set one is held within the clip.
    double from = std::isnan(view.fromMs) ? 0.0 : std::clamp(view.fromMs, 0.0, endMs);
    double to = std::isnan(view.toMs) ? endMs : std::clamp(view.toMs, 0.0, endMs);
    // Keeps the range at least 1 ms long. For a clip of 500 ms, a start of 800 is held to 500 and
    // the range becomes 500 to 501.
    if (!(to > from)) to = std::min(from + 1.0, std::max(endMs, from + 1.0));
    return {from, to};
}

TimeUnit timeUnitFor(double seconds) {
    if (seconds < 2.0) return {1000.0, "time (ms)"};
    return {1.0, "time (s)"};
}

std::string fileTitle(const std::string &path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The rate is in samples per unit of the frame's x axis, not necessarily per second: on a
// millisecond axis it must be samples per millisecond.
std::vector<double> envelopeTrace(const Frame &f, const std::vector<float> &v, double rate) {
    std::vector<double> xy;
    const double n = static_cast<double>(v.size());
    const std::size_t i0 = static_cast<std::size_t>(std::clamp(std::floor(f.x0 * rate), 0.0, n));
    const std::size_t i1 =
        static_cast<std::size_t>(std::clamp(std::ceil(f.x1 * rate) + 1.0, 0.0, n));
    if (i1 <= i0) return xy;
    const std::size_t count = i1 - i0;
    const int columns = std::max(1, static_cast<int>(f.width));
    // Up to two samples a pixel are drawn as they are. Beyond that each column keeps only its
    // lowest and highest value, so the trace's size follows the page and not the clip.
    if (count <= static_cast<std::size_t>(2 * columns)) {
        for (std::size_t i = i0; i < i1; ++i) {
            xy.push_back(f.px(i / rate));
            xy.push_back(f.py(v[i]));
        }
        return xy;
    }
    // Each pixel column takes the samples of its own stretch of time, so
    // data that ends before the frame does stays where it ends.
    const auto sampleAt = [&](int column) {
        const double t = f.x0 + (f.x1 - f.x0) * column / columns;
        return static_cast<std::size_t>(
            std::clamp(std::floor(t * rate), static_cast<double>(i0), static_cast<double>(i1)));
    };
    for (int c = 0; c < columns; ++c) {
        // A column ends where the next begins, so a spike of a single sample between them is not
        // lost. The a + 1 gives each column at least one sample to search.
        const std::size_t a = sampleAt(c), b = std::max(sampleAt(c + 1), a + 1);
        if (a >= i1) break;
        auto [lo, hi] =
            std::minmax_element(v.begin() + static_cast<std::ptrdiff_t>(a),
                                v.begin() + static_cast<std::ptrdiff_t>(std::min(b, i1)));
        double x = f.left + c + 0.5;
        // Two points at the same x draw a vertical stroke over the column's range, and the
        // polyline links it to the next column.
        xy.insert(xy.end(), {x, f.py(*lo), x, f.py(*hi)});
    }
    return xy;
}

}  // namespace qvx_toolkit
