#include "toolkit/plot/felt_plot.h"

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

// Gives 0 when all curves are empty; the caller raises that to a small positive peak before it
// computes ticks.
double peakOf(std::initializer_list<const Curve *> curves) {
    double peak = 0;
    for (const Curve *c : curves)
        for (const auto &p : *c) peak = std::max(peak, p.peakG);
    return peak;
}

// The member pointer x picks which percentage runs along the horizontal axis, so one routine
// serves both panels. Each point gets a 4 px square centred on it, and the line joining them is
// pushed last.
void drawCurve(PlotScene &s, const Frame &f, const Curve &c, int qvx_bringup::FeltPoint::*x,
               Rgba color, bool fromOrigin) {
    std::vector<double> xy;
    // Used for the intensity panel, where the curve is led down to zero acceleration at zero
    // intensity. Zero sharpness is still a felt event, so the sharpness curves begin at their
    // first point.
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

// Felt acceleration as intensity^power, through the full-intensity point:
// where each curve lies under the profile's law.
void drawLaw(PlotScene &s, const Frame &f, const Curve &c, double power) {
    if (c.empty()) return;
    const auto &full = c.back();
    std::vector<double> xy;
    for (int percent = 0; percent <= full.intensityPercent; percent += 2) {
        const double share = std::pow(percent / double(full.intensityPercent), power);
        xy.push_back(f.px(percent));
        xy.push_back(f.py(full.peakG * share));
    }
    s.items.push_back(line(xy, kReference, 1.0, true));
}

// The acceleration at which each point would be felt at the curve's lowest
// sensation level: flat in sensation, rising with the threshold. An
// equal-sensation profile lies on it; a full-drive one shows its excess.
void drawEqualSensation(PlotScene &s, const Frame &f, const Curve &c, Rgba color) {
    if (c.empty()) return;
    // Any finite level replaces this start value, and the early return guarantees at least one
    // point.
    double lowest = INFINITY;
    for (const auto &p : c) lowest = std::min(lowest, p.sensationLevelDb);
    std::vector<double> xy;
    for (const auto &p : c) {
        xy.push_back(f.px(p.sharpnessPercent));
        // Adding the common sensation level to the threshold at the point's frequency gives
        // decibels relative to 1 g, and dividing by 20 turns them into an amplitude. With a lowest
        // level of 20 dB and a threshold of -40 dB the line passes through 10^(-20/20) = 0.1 g.
        xy.push_back(f.py(std::pow(10.0, (lowest + qvx_bringup::detectionThresholdDb(p.frequencyHz)) / 20.0)));
    }
    s.items.push_back(line(xy, color, 1.0, true));
}

}  // namespace

PlotScene feltStrengthPlot(const std::string &title, const std::string &subtitle,
                           const qvx_bringup::FeltCurves &felt, const PlotView &view,
                           double intensityPower) {
    PlotScene s;
    s.width = view.width > 0 ? view.width : s.width;
    s.height = view.height > 0 ? view.height : s.height;
    s.items.push_back(rect(0, 0, s.width, s.height, {1, 1, 1}));
    // Header and legend first, wrapped to the page: the panels go below them.
    const double textWidth = s.width - 90;
    double y = wrappedText(s, 80, 24, title, 15, textWidth, 19);
    y = wrappedText(s, 80, y + 1, subtitle, 11, textWidth, 15);
    // Side by side where each panel gets 250 px and its axis label; one above
    // the other on a narrower page.
    const bool stacked = s.width < 80 + 2 * 250 + 110 + 70;
    LegendFlow legend{80, s.width - 10, 80, y + 9};
    struct Key {
        std::string label;
        Rgba color;
        bool dashed;
    };
    const Key keys[] = {{"click (0 ms transient)", kClick, false},
                        {"continuous event, 200 ms", kContinuous, false},
                        {std::string(stacked ? "upper" : "left") +
                             (intensityPower == 1.0 ? ": proportional to intensity"
                                                    : ": proportional to intensity squared"),
                         kReference, true},
                        {std::string(stacked ? "lower" : "right") +
                             ": level of the weakest sharpness",
                         kReference, true}};
    for (const auto &[label, color, dashed] : keys) {
        const double lx = legend.place(24 + labelWidth(label, 11) + 20);
        if (dashed) {
            s.items.push_back(line({lx, legend.y - 4, lx + 16, legend.y - 4}, color, 1.0, true));
        } else {
            s.items.push_back(rect(lx, legend.y - 9, 12, 10, color));
        }
        s.items.push_back(text(lx + 20, legend.y, label, 11));
    }
    const double top = legend.y + 28;
    // The page grows where a smaller one would squeeze the panels flat.
    s.height = std::max(s.height, top + (stacked ? 2 * 150 + 80 : 150) + 70);
    s.items.front().xy[3] = s.height;  // the background
    const double peak = std::max(1e-3, peakOf({&felt.clickVsIntensity, &felt.continuousVsIntensity,
                                               &felt.clickVsSharpness, &felt.continuousVsSharpness}));
    const double width = stacked ? s.width - 80 - 70 : (s.width - 80 - 110 - 70) / 2;
    const double height = stacked ? (s.height - top - 70 - 80) / 2 : s.height - top - 70;
    const double yStep = tickStep(peak, height, 5);
    const double yMax = std::max(yStep, std::ceil(peak * 1.05 / yStep) * yStep);
    const Frame left{80, top, width, height, 0, 100, 0, yMax};
    const Frame right = stacked ? Frame{80, top + height + 80, width, height, 0, 100, 0, yMax}
                                : Frame{80 + width + 110, top, width, height, 0, 100, 0, yMax};
    axes(s, left, "intensity (%), at 50 % sharpness", "peak device acceleration (g)", yStep);
    axes(s, right, "sharpness (%), at full intensity", "peak device acceleration (g)", yStep);

    drawLaw(s, left, felt.clickVsIntensity, intensityPower);
    drawLaw(s, left, felt.continuousVsIntensity, intensityPower);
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

    return s;
}

}  // namespace qvx_toolkit
