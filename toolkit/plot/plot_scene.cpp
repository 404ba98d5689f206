#include "plot/plot_scene.h"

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

double niceStep(double span, int target) {
    double raw = span / target;
    double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * p >= raw) return m * p;
    }
    return 10 * p;
}

void xGrid(PlotScene &s, const Frame &f, bool labels) {
    double xStep = niceStep(f.x1 - f.x0, 10);
    for (double x = std::ceil(f.x0 / xStep) * xStep; x <= f.x1 + 1e-9; x += xStep) {
        s.items.push_back(line({f.px(x), f.top, f.px(x), f.top + f.height}, kGrid));
        if (labels) {
            s.items.push_back(text(f.px(x), f.top + f.height + 16,
                                   shortNumber(std::round(x / xStep) * xStep), 11, 0));
        }
    }
}

void axes(PlotScene &s, const Frame &f, const std::string &xLabel, const std::string &yLabel,
          double yStep, bool xTickLabels) {
    xGrid(s, f, xTickLabels);
    for (double y = std::ceil(f.y0 / yStep) * yStep; y <= f.y1 + 1e-9; y += yStep) {
        s.items.push_back(line({f.left, f.py(y), f.left + f.width, f.py(y)}, kGrid));
        s.items.push_back(
            text(f.left - 6, f.py(y) + 4, shortNumber(std::round(y / yStep) * yStep), 11, 1));
    }
    s.items.push_back(rect(f.left, f.top, f.width, f.height, {0, 0, 0, 0}, kInk));
    if (!xLabel.empty()) {
        s.items.push_back(text(f.left + f.width / 2, f.top + f.height + 34, xLabel, 12, 0));
    }
    s.items.push_back(text(f.left - 48, f.top - 8, yLabel, 12, -1));
}

TimeUnit timeUnitFor(double seconds) {
    if (seconds < 2.0) return {1000.0, "time (ms)"};
    return {1.0, "time (s)"};
}

std::string fileTitle(const std::string &path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<double> envelopeTrace(const Frame &f, const std::vector<float> &v, double rate) {
    std::vector<double> xy;
    const int columns = static_cast<int>(f.width);
    if (v.size() <= static_cast<std::size_t>(2 * columns)) {
        for (std::size_t i = 0; i < v.size(); ++i) {
            xy.push_back(f.px(i / rate));
            xy.push_back(f.py(v[i]));
        }
        return xy;
    }
    for (int c = 0; c < columns; ++c) {
        std::size_t a = v.size() * static_cast<std::size_t>(c) / static_cast<std::size_t>(columns);
        std::size_t b =
            v.size() * static_cast<std::size_t>(c + 1) / static_cast<std::size_t>(columns);
        auto [lo, hi] = std::minmax_element(v.begin() + static_cast<std::ptrdiff_t>(a),
                                            v.begin() + static_cast<std::ptrdiff_t>(b));
        double x = f.left + c + 0.5;
        xy.insert(xy.end(), {x, f.py(*lo), x, f.py(*hi)});
    }
    return xy;
}

}  // namespace qvx_toolkit
