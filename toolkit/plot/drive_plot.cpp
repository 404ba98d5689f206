#include "plot/drive_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace qvx_toolkit {

namespace {

const Rgba kSignal{0.05, 0.25, 0.65};
const Rgba kLevel{0.35, 0.35, 0.35};
const Rgba kTransient{0.95, 0.55, 0.1, 0.45};
const Rgba kContinuous{0.2, 0.6, 0.3, 0.35};
const Rgba kNotRenderedFill{kNotRendered.r, kNotRendered.g, kNotRendered.b, 0.35};
const Rgba kIntensity{0.85, 0.45, 0.0};
const Rgba kSharpness{0.55, 0.2, 0.7};

constexpr double kLabelSize = 10;
constexpr double kLabelGap = 4;  // pixels kept clear between labels of a lane

// The value a curve of this kind adds to (sharpness) or scales by
// (intensity) at `ms`: a piece applies strictly inside its span.
std::optional<double> curveAt(const std::vector<Curve> &curves, double ms) {
    for (const Curve &c : curves) {
        if (c.size() < 2 || !(c.front().time < ms && ms < c.back().time)) continue;
        for (std::size_t i = 0; i + 1 < c.size(); ++i) {
            if (c[i].time <= ms && ms <= c[i + 1].time) {
                return c[i].value + (c[i + 1].value - c[i].value) * (ms - c[i].time) /
                                        (c[i + 1].time - c[i].time);
            }
        }
    }
    return std::nullopt;
}

// What an event asks for at `ms`, in percent: its own intensity and
// sharpness, with the curves applied where it is a continuous event.
std::pair<double, double> requestedAt(const Clip &clip, const ClipEvent &e, double ms) {
    double intensity = e.intensity, sharpness = e.sharpness;
    if (isContinuousType(e.type)) {
        if (auto c = curveAt(clip.intensityCurves, ms)) intensity = intensity * *c / 100.0;
        if (auto c = curveAt(clip.sharpnessCurves, ms)) sharpness += *c;
    }
    return {std::clamp(intensity, 0.0, 100.0), std::clamp(sharpness, 0.0, 100.0)};
}

struct Lane {
    double top, height;
    double labelEnd = -1e9;  // right edge of the last label placed
};

}  // namespace

PlotScene driveSignalPlot(const std::string &path, const Clip &clip, const RenderResult &result) {
    PlotScene s;
    s.height = 570;
    const auto &v = result.samples;
    const double rate = clip.fs;
    double peak = 0;
    for (float x : v) peak = std::max(peak, static_cast<double>(std::fabs(x)));
    const double yMax = std::max(1.0, std::ceil(peak * 10) / 10);
    const TimeUnit unit = timeUnitFor(v.size() / rate);
    const double span = std::max(v.size() / rate, 1e-3) * unit.perSecond;
    // The right margin holds the second axis's percent labels.
    const double left = 70, width = s.width - 70 - 80;
    const Frame f{left, 90, width, 330, 0, span, -yMax, yMax};
    // A little headroom, so that 100 % stays clear of the frame's edge.
    const Frame pct{left, f.top, width, f.height, 0, span, -4, 104};
    Lane lanes[2] = {{f.top + f.height + 10, 34}, {f.top + f.height + 10 + 36, 34}};
    const Frame strip{left, lanes[0].top, width, 70, 0, span, 0, 1};

    s.items.push_back(rect(0, 0, s.width, s.height, {1, 1, 1}));
    axes(s, f, "", "drive (fraction of Umax)", yMax > 1.5 ? 0.5 : 0.25, false);
    for (double level : {0.95, -0.95}) {
        s.items.push_back(
            line({f.left, f.py(level), f.left + f.width, f.py(level)}, kLevel, 1.0, true));
    }
    s.items.push_back(text(f.left + 4, f.py(0.95) - 4, "+0.95", 10, -1, kLevel));
    s.items.push_back(text(f.left + 4, f.py(-0.95) + 12, "-0.95", 10, -1, kLevel));
    s.items.push_back(line(envelopeTrace(f, v, rate / unit.perSecond), kSignal, 1.0));

    // The second axis: what each event asks for, 0-100 %.
    for (int p = 0; p <= 100; p += 25) {
        s.items.push_back(text(f.left + f.width + 6, pct.py(p) + 4, std::to_string(p) + " %", 11,
                               -1, kIntensity));
    }
    s.items.push_back(text(s.width - 6, f.top - 8, "requested", 12, 1, kIntensity));

    // The event strip: continuous events in the upper lane, transients in
    // the lower, labels left to right where they clear the one before them
    // in their lane (dense clips show fewer labels; the spans all show).
    xGrid(s, strip, true);
    s.items.push_back(rect(strip.left, strip.top, strip.width, strip.height, {0, 0, 0, 0}, kInk));
    s.items.push_back(text(strip.left - 6, lanes[0].top + 21, "C", 11, 1));
    s.items.push_back(text(strip.left - 6, lanes[1].top + 21, "T", 11, 1));
    s.items.push_back(
        text(strip.left + strip.width / 2, strip.top + strip.height + 34, unit.label, 12, 0));
    std::size_t unlabelled = 0;
    for (std::size_t i = 0; i < clip.events.size(); ++i) {
        const auto &e = clip.events[i];
        const bool cont = isContinuousType(e.type);
        const bool rendered = static_cast<int>(i) < result.walk.eventsRendered;
        const double t0 = e.start / 1000.0 * unit.perSecond;
        const double t1 =
            std::min(static_cast<double>(eventEndMs(e)) / 1000.0 * unit.perSecond, span);
        if (t0 > span) continue;
        const double x0 = f.px(t0), x1 = std::max(f.px(t1), x0 + 1.5);
        Lane &lane = lanes[cont ? 0 : 1];
        s.items.push_back(rect(x0, lane.top, x1 - x0, lane.height,
                               !rendered ? kNotRenderedFill
                               : cont    ? kContinuous
                                         : kTransient));
        const std::string label = std::string(cont ? "C" : "T") + std::to_string(i);
        if (x0 + 2 >= lane.labelEnd + kLabelGap &&
            x0 + 2 + labelWidth(label, kLabelSize) <= strip.left + strip.width) {
            s.items.push_back(
                text(x0 + 2, lane.top + 13, label, kLabelSize, -1, rendered ? kInk : kNotRendered));
            lane.labelEnd = x0 + 2 + labelWidth(label, kLabelSize);
        } else {
            ++unlabelled;
        }

        // Requested intensity (solid) and sharpness (dashed) over the event.
        std::vector<double> intensity, sharpness;
        const double step = std::max((t1 - t0) / std::max(1.0, (x1 - x0) / 2), 1e-9);
        for (double t = t0;; t += step) {
            const double at = std::min(t, t1);
            const auto [in, sh] = requestedAt(clip, e, at / unit.perSecond * 1000.0);
            intensity.insert(intensity.end(), {f.px(at), pct.py(in)});
            sharpness.insert(sharpness.end(), {f.px(at), pct.py(sh)});
            if (at >= t1) break;
        }
        if (intensity.size() == 2) {
            intensity.insert(intensity.end(), {x1, intensity[1]});
            sharpness.insert(sharpness.end(), {x1, sharpness[1]});
        }
        s.items.push_back(line(intensity, kIntensity, 1.5));
        s.items.push_back(line(sharpness, kSharpness, 1.5, true));
    }

    // Where the walk ended: at the event it stopped on, or the clip's start.
    if (result.walk.ended) {
        double t = 0;
        if (result.walk.endedAtEvent >= 0 &&
            static_cast<std::size_t>(result.walk.endedAtEvent) < clip.events.size()) {
            t = clip.events[static_cast<std::size_t>(result.walk.endedAtEvent)].start / 1000.0 *
                unit.perSecond;
        }
        const double x = f.px(std::min(t, span));
        s.items.push_back(line({x, f.top, x, strip.top + strip.height}, kNotRendered, 2.0));
        const std::string why = "walk ended: " + result.walk.endReason;
        const bool fitsRight = x + 4 + labelWidth(why, 11) <= f.left + f.width;
        s.items.push_back(text(fitsRight ? x + 4 : x - 4, f.top + f.height - 8, why, 11,
                               fitsRight ? -1 : 1, kNotRendered));
    }

    char info[200];
    std::snprintf(info, sizeof info, "%zu samples at %d Hz, peak %.4f, %d of %zu events rendered%s",
                  v.size(), clip.fs, peak, result.walk.eventsRendered, clip.events.size(),
                  unlabelled > 0 ? "; labels thinned where events crowd" : "");
    s.items.push_back(text(f.left, 24, fileTitle(path), 15, -1));
    s.items.push_back(text(f.left, 42, path, 11, -1));
    s.items.push_back(text(f.left, 58, info, 11, -1));
    // Legend, right-aligned above the frame.
    const double lx = f.left + f.width;
    struct Key {
        const char *name;
        Rgba color;
        bool swatch, dashed;
    } keys[] = {{"transient", kTransient, true, false},
                {"continuous", kContinuous, true, false},
                {"not rendered", kNotRenderedFill, true, false},
                {"intensity", kIntensity, false, false},
                {"sharpness", kSharpness, false, true}};
    double x = lx - 470;
    for (const Key &k : keys) {
        if (k.swatch) {
            s.items.push_back(rect(x, 64, 12, 10, k.color));
        } else {
            s.items.push_back(line({x, 69, x + 14, 69}, k.color, 1.5, k.dashed));
        }
        s.items.push_back(text(x + 17, 73, k.name, 11));
        x += 17 + labelWidth(k.name, 11) + 14;
    }
    return s;
}

}  // namespace qvx_toolkit
