#include "toolkit/plot/audio_clip_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qvx_toolkit {

namespace {

const Rgba kWave{0.45, 0.5, 0.58};
const Rgba kTransient{0.9, 0.45, 0.05};
const Rgba kTransientMark{0.9, 0.45, 0.05, 0.55};
const Rgba kContinuous{0.2, 0.6, 0.3, 0.18};
const Rgba kIntensity{0.85, 0.45, 0.0};
const Rgba kSharpness{0.55, 0.2, 0.7};

}  // namespace

PlotScene audioClipPlot(const std::string &soundPath, const std::vector<float> &samples,
                        int rate, const Clip &clip) {
    PlotScene s;
    s.height = 640;
    const double seconds = std::max(
        {static_cast<double>(samples.size()) / rate, clip.totalTime / 1000.0, 1e-3});
    const TimeUnit unit = timeUnitFor(seconds);
    const double span = seconds * unit.perSecond;
    auto at = [&](double ms) { return ms / 1000.0 * unit.perSecond; };
    float peak = 0;
    for (float x : samples) peak = std::max(peak, std::fabs(x));
    const double yMax = peak > 0.5f ? 1.0 : std::max(0.05, std::ceil(peak * 20.0) / 20.0);
    const double left = 70, width = s.width - 70 - 30;
    const Frame wave{left, 90, width, 200, 0, span, -yMax, yMax};
    const Frame pct{left, 320, width, 230, 0, span, -4, 104};

    s.items.push_back(rect(0, 0, s.width, s.height, {1, 1, 1}));
    axes(s, wave, "", "sound (full scale 1)", niceStep(2 * yMax, 4), false);
    axes(s, pct, unit.label, "clip (%)", 25, true);

    // Continuous events shade both panels over their span.
    for (const ClipEvent &e : clip.events) {
        if (!isContinuousType(e.type)) continue;
        const double x0 = pct.px(at(e.start)), x1 = pct.px(std::min(at(e.start + e.duration), span));
        s.items.push_back(rect(x0, wave.top, x1 - x0, wave.height, kContinuous));
        s.items.push_back(rect(x0, pct.top, x1 - x0, pct.height, kContinuous));
    }
    s.items.push_back(line(envelopeTrace(wave, samples, rate / unit.perSecond), kWave, 1.0));

    std::size_t transients = 0, continuous = 0;
    for (const ClipEvent &e : clip.events) {
        const double x = pct.px(at(e.start));
        if (!isContinuousType(e.type)) {
            ++transients;
            s.items.push_back(line({x, wave.top, x, wave.top + wave.height}, kTransientMark, 1.0));
            s.items.push_back(line({x, pct.py(0), x, pct.py(e.intensity)}, kTransient, 2.0));
            const double y = pct.py(std::clamp(e.sharpness, 0, 100));
            s.items.push_back(rect(x - 3, y - 3, 6, 6, kSharpness));
            continue;
        }
        ++continuous;
        // One point per two pixels of the event, curves applied.
        std::vector<double> intensity, sharpness;
        const double t0 = at(e.start), t1 = std::min(at(e.start + e.duration), span);
        const double step = std::max((t1 - t0) / std::max(1.0, (pct.px(t1) - pct.px(t0)) / 2), 1e-9);
        for (double t = t0;; t += step) {
            const double tt = std::min(t, t1);
            // Just inside the ends, where the curves still act: at the
            // ends themselves the renderer never evaluates them.
            const double ms = std::clamp(tt / unit.perSecond * 1000.0, e.start + 0.01,
                                         e.start + e.duration - 0.01);
            const double iv = curveValueAt(clip.intensityCurves, ms).value_or(100.0);
            const double sv = curveValueAt(clip.sharpnessCurves, ms).value_or(0.0);
            intensity.insert(intensity.end(), {pct.px(tt), pct.py(std::clamp(e.intensity * iv / 100.0, 0.0, 100.0))});
            sharpness.insert(sharpness.end(), {pct.px(tt), pct.py(std::clamp(e.sharpness + sv, 0.0, 100.0))});
            if (tt >= t1) break;
        }
        s.items.push_back(line(intensity, kIntensity, 1.5));
        s.items.push_back(line(sharpness, kSharpness, 1.5, true));
    }

    char info[200];
    std::snprintf(info, sizeof info,
                  "%zu samples at %d Hz, peak %.3f; clip of %d ms: %zu transient(s), %zu continuous "
                  "event(s)",
                  samples.size(), rate, peak, clip.totalTime, transients, continuous);
    s.items.push_back(text(left, 24, fileTitle(soundPath), 15, -1));
    s.items.push_back(text(left, 42, soundPath, 11, -1));
    s.items.push_back(text(left, 58, info, 11, -1));
    struct Key {
        const char *name;
        Rgba color;
        int kind;  // 0 swatch, 1 line, 2 dashed line
    } keys[] = {{"transient: intensity", kTransient, 1},
                {"sharpness", kSharpness, 0},
                {"continuous", kContinuous, 0},
                {"intensity", kIntensity, 1},
                {"sharpness", kSharpness, 2}};
    double x = left + width - 560;
    for (const Key &k : keys) {
        if (k.kind == 0) {
            s.items.push_back(rect(x, 64, 12, 10, k.color));
        } else {
            s.items.push_back(line({x, 69, x + 14, 69}, k.color, k.kind == 1 ? 2.0 : 1.5, k.kind == 2));
        }
        s.items.push_back(text(x + 17, 73, k.name, 11));
        x += 17 + labelWidth(k.name, 11) + 14;
    }
    return s;
}

}  // namespace qvx_toolkit
