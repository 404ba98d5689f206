#include "plot/felt_plot.h"

#include "bringup/felt_strength.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qvx_toolkit {

namespace {

const Rgba kClick{0.8, 0.3, 0.1};
const Rgba kContinuous{0.05, 0.25, 0.65};
const Rgba kReference{0.55, 0.55, 0.55};

using Curve = std::vector<qvx_bringup::FeltPoint>;

double peakOf(std::initializer_list<const Curve *> curves) {
    double peak = 0;
    for (const Curve *c : curves)
        for (const auto &p : *c) peak = std::max(peak, p.peakG);
    return peak;
}

void drawCurve(PlotScene &s, const Frame &f, const Curve &c, int qvx_bringup::FeltPoint::*x,
               Rgba color, bool fromOrigin) {
    std::vector<double> xy;
    if (fromOrigin) {
        xy.push_back(f.px(0));
        xy.push_back(f.py(0));
    }
    for (const auto &p : c) {
        xy.push_back(f.px(p.*x));
        xy.push_back(f.py(p.peakG));
        s.items.push_back(rect(f.px(p.*x) - 2, f.py(p.peakG) - 2, 4, 4, color));
    }
    s.items.push_back(line(xy, color, 1.5));
}

// Felt acceleration proportional to intensity, through the full-intensity
// point: where each curve lies under a linear law.
void drawProportional(PlotScene &s, const Frame &f, const Curve &c) {
    if (c.empty()) return;
    const auto &full = c.back();
    s.items.push_back(line({f.px(0), f.py(0), f.px(full.intensityPercent), f.py(full.peakG)},
                           kReference, 1.0, true));
}

// The acceleration at which each point would be felt at the curve's lowest
// sensation level: flat in sensation, rising with the threshold. An
// equal-sensation profile lies on it; a full-drive one shows its excess.
void drawEqualSensation(PlotScene &s, const Frame &f, const Curve &c, Rgba color) {
    if (c.empty()) return;
    double lowest = INFINITY;
    for (const auto &p : c) lowest = std::min(lowest, p.sensationLevelDb);
    std::vector<double> xy;
    for (const auto &p : c) {
        xy.push_back(f.px(p.sharpnessPercent));
        xy.push_back(f.py(std::pow(10.0, (lowest + qvx_bringup::detectionThresholdDb(p.frequencyHz)) / 20.0)));
    }
    s.items.push_back(line(xy, color, 1.0, true));
}

}  // namespace

PlotScene feltStrengthPlot(const std::string &title, const std::string &subtitle,
                           const qvx_bringup::FeltCurves &felt) {
    PlotScene s;
    s.items.push_back(rect(0, 0, s.width, s.height, {1, 1, 1}));
    const double peak = std::max(1e-3, peakOf({&felt.clickVsIntensity, &felt.continuousVsIntensity,
                                               &felt.clickVsSharpness, &felt.continuousVsSharpness}));
    const double yStep = niceStep(peak, 5);
    const double yMax = std::max(yStep, std::ceil(peak * 1.05 / yStep) * yStep);
    const double top = 96, height = s.height - 166, width = 470;
    const Frame left{80, top, width, height, 0, 100, 0, yMax};
    const Frame right{80 + width + 110, top, width, height, 0, 100, 0, yMax};
    axes(s, left, "intensity (%), at 50 % sharpness", "peak device acceleration (g)", yStep);
    axes(s, right, "sharpness (%), at full intensity", "peak device acceleration (g)", yStep);

    drawProportional(s, left, felt.clickVsIntensity);
    drawProportional(s, left, felt.continuousVsIntensity);
    drawCurve(s, left, felt.clickVsIntensity, &qvx_bringup::FeltPoint::intensityPercent, kClick, true);
    drawCurve(s, left, felt.continuousVsIntensity, &qvx_bringup::FeltPoint::intensityPercent,
              kContinuous, true);
    const Rgba clickLight{kClick.r, kClick.g, kClick.b, 0.6};
    const Rgba continuousLight{kContinuous.r, kContinuous.g, kContinuous.b, 0.6};
    drawEqualSensation(s, right, felt.clickVsSharpness, clickLight);
    drawEqualSensation(s, right, felt.continuousVsSharpness, continuousLight);
    drawCurve(s, right, felt.clickVsSharpness, &qvx_bringup::FeltPoint::sharpnessPercent, kClick,
              false);
    drawCurve(s, right, felt.continuousVsSharpness, &qvx_bringup::FeltPoint::sharpnessPercent,
              kContinuous, false);

    s.items.push_back(text(left.left, 24, title, 15, -1));
    s.items.push_back(text(left.left, 44, subtitle, 11, -1));
    double lx = left.left;
    struct Key {
        const char *label;
        Rgba color;
        bool dashed;
    };
    const Key keys[] = {{"click (0 ms transient)", kClick, false},
                        {"continuous event, 200 ms", kContinuous, false},
                        {"left: proportional to intensity", kReference, true},
                        {"right: level of the weakest sharpness", kReference, true}};
    for (const auto &[label, color, dashed] : keys) {
        if (dashed) {
            s.items.push_back(line({lx, 64, lx + 16, 64}, color, 1.0, true));
        } else {
            s.items.push_back(rect(lx, 59, 12, 10, color));
        }
        s.items.push_back(text(lx + 20, 68, label, 11));
        lx += 24 + labelWidth(label, 11) + 20;
    }
    return s;
}

}  // namespace qvx_toolkit
