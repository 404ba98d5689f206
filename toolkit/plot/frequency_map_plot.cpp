#include "toolkit/plot/frequency_map_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "toolkit/output/simulation_report.h"

namespace qvx_toolkit {

namespace {

const Rgba kLibrary{0.05, 0.25, 0.65};
const Rgba kMotor{0.8, 0.4, 0.1};
const Rgba kResonance{0.35, 0.35, 0.35};

// The second value may go unused: printf-style formatting ignores surplus arguments, so a format
// with one conversion works too. Output beyond 95 characters is cut, not overrun.
std::string format(const char *fmt, double a, double b = 0) {
    char text[96];
    std::snprintf(text, sizeof text, fmt, a, b);
    return text;
}

}  // namespace

PlotScene frequencyMapPlot(const std::string &title,
                           const std::vector<qvx_sim::FrequencyMapPoint> &map, double deviceMassKg,
                           double motorF0Hz, const PlotView &view) {
    PlotScene s;
    s.width = view.width > 0 ? view.width : 1200;
    s.height = view.height > 0 ? view.height : 560;
    // Has to remain the first item, because its height is rewritten below when the page grows.
    s.items.push_back(rect(0, 0, s.width, s.height, {1, 1, 1}));
    const double left = 80, width = s.width - 150;
    const double textWidth = s.width - left - 10;

    double y = wrappedText(s, left, 24, title, 15, textWidth, 19);
    y = wrappedText(s, left, y + 1, simulationAssumptions(deviceMassKg), 11, textWidth, 15);
    LegendFlow legend{left, s.width - 10, left, y + 5};
    const std::string libraryKey = "full-intensity continuous event", motorKey = "sine at Umax",
                      f0Key = "motor resonance F0";
    for (const auto &[key, color] :
         {std::pair{libraryKey, kLibrary}, std::pair{motorKey, kMotor}}) {
        // The width asked for is 12 px of swatch, 5 px of gap, the text, and 14 px before the next
        // key.
        const double x = legend.place(17 + labelWidth(key, 11) + 14);
        s.items.push_back(rect(x, legend.y - 9, 12, 10, color));
        s.items.push_back(text(x + 17, legend.y, key, 11));
    }
    const double fx = legend.place(17 + labelWidth(f0Key, 11) + 14);
    s.items.push_back(line({fx, legend.y - 4, fx + 14, legend.y - 4}, kResonance, 1.5, true));
    s.items.push_back(text(fx + 17, legend.y, f0Key, 11));
    // The library's peak, what the device plays at its strongest and where:
    // named in the legend, marked on the curve, so no label covers a curve.
    const auto best = std::max_element(map.begin(), map.end(), [](const auto &a, const auto &b) {
        return a.maxOutputAccelerationG < b.maxOutputAccelerationG;
    });
    if (best != map.end()) {
        const std::string peakKey =
            format("peak %.3f g at %.1f Hz", best->maxOutputAccelerationG, best->frequencyHz);
        const double x = legend.place(17 + labelWidth(peakKey, 11) + 14);
        s.items.push_back(rect(x + 2, legend.y - 8, 8, 8, {0, 0, 0, 0}, kLibrary));
        s.items.push_back(text(x + 17, legend.y, peakKey, 11, -1, kLibrary));
    }
    const double top = legend.y + 34;

    // The range the map covers, widened to hold F0 where the map does not.
    double lo = map.empty() ? motorF0Hz : map.front().frequencyHz;
    double hi = map.empty() ? motorF0Hz : map.back().frequencyHz;
    // An unknown resonance, whether zero, negative or not finite, neither stretches the axis nor
    // gets a marker.
    if (std::isfinite(motorF0Hz) && motorF0Hz > 0) {
        lo = std::min(lo, motorF0Hz);
        hi = std::max(hi, motorF0Hz);
    }
    // A single frequency would leave the axis without width and the pixel mapping without a scale.
    // A map of just 170 Hz with the same F0 gets an axis from 170 to 171.
    if (!(hi > lo)) hi = lo + 1;
    double peak = 0;
    // Both curves count here, so the stronger of the two sets the vertical scale.
    for (const auto &p : map) peak = std::max({peak, p.maxOutputAccelerationG, p.motorAtUmaxG});
    // The page grows where a smaller one would squeeze the panel flat.
    s.height = std::max(s.height, top + 150 + 50);
    s.items.front().xy[3] = s.height;  // the background
    const double height = s.height - top - 50;
    // The floor keeps the span above zero for an empty or all-zero map, as the tick step takes its
    // logarithm.
    const double yStep = tickStep(std::max(peak, 1e-3), height, 5);
    // Headroom above the highest point for F0's label.
    const double yMax = std::max(yStep, std::ceil(peak * 1.15 / yStep) * yStep);
    const Frame f{left, top, width, height, lo, hi, 0, yMax};
    axes(s, f, "frequency (Hz)", "peak device acceleration (g)", yStep);

    if (std::isfinite(motorF0Hz) && motorF0Hz > 0) {
        const double x = f.px(motorF0Hz);
        s.items.push_back(line({x, f.top, x, f.top + f.height}, kResonance, 1.5, true));
        const std::string f0 = format("F0 %.4g Hz", motorF0Hz);
        // The label starts at x + 4 and its box reaches 2 px past the text, hence the 6. Where
        // that would cross the frame's right edge the label goes to the left of the line, anchored
        // at its end.
        const bool right = x + 6 + labelWidth(f0, 11) <= f.left + f.width;
        label(s, right ? x + 4 : x - 4, f.top + 16, f0, 11, right ? -1 : 1, kResonance);
    }

    auto curve = [&](double qvx_sim::FrequencyMapPoint::*field, Rgba color) {
        std::vector<double> xy;
        for (const auto &p : map) {
            xy.push_back(f.px(p.frequencyHz));
            xy.push_back(f.py(p.*field));
            s.items.push_back(rect(f.px(p.frequencyHz) - 2, f.py(p.*field) - 2, 4, 4, color));
        }
        s.items.push_back(line(xy, color, 1.5));
    };
    // The motor's curve goes first so that the library's lies on top where they meet.
    curve(&qvx_sim::FrequencyMapPoint::motorAtUmaxG, kMotor);
    curve(&qvx_sim::FrequencyMapPoint::maxOutputAccelerationG, kLibrary);

    if (best != map.end()) {
        const double x = f.px(best->frequencyHz), yp = f.py(best->maxOutputAccelerationG);
        s.items.push_back(rect(x - 4, yp - 4, 8, 8, {0, 0, 0, 0}, kLibrary));
    }
    return s;
}

}  // namespace qvx_toolkit
