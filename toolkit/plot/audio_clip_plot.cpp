#include "toolkit/plot/audio_clip_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace qvx_toolkit {

namespace {

const Rgba kWave{0.45, 0.5, 0.58};
const Rgba kTransient{0.8, 0.1, 0.15};
const Rgba kTransientMark{0.8, 0.1, 0.15, 0.5};
const Rgba kContinuous{0.2, 0.6, 0.3, 0.18};
const Rgba kIntensity{0.1, 0.35, 0.8};
const Rgba kSharpness{0.55, 0.2, 0.7};
const Rgba kDetection{0.3, 0.3, 0.3};
const Rgba kThreshold{0.8, 0.1, 0.15, 0.8};
const Rgba kOnsetThreshold{0.9, 0.5, 0.1, 0.8};
const Rgba kLevel{0.45, 0.5, 0.58};
const Rgba kGate{0.2, 0.55, 0.3, 0.9};
const Rgba kNoise{0.1, 0.5, 0.7, 0.12};
const Rgba kPulseThreshold{0.1, 0.5, 0.7, 0.8};

// A trace of values at `stepMs` apart as a polyline within the frame, one
// point per pixel column at most (the column's largest, so peaks show).
std::vector<double> seriesTrace(const Frame &f, const std::vector<double> &v, double stepMs,
                                double unitPerMs, double lo, double hi) {
    std::vector<double> xy;
    double column = -1, best = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const double x = f.px((static_cast<double>(i) + 0.5) * stepMs * unitPerMs);
        const double y = std::clamp(v[i], lo, hi);
        if (std::floor(x) != column) {
            if (column >= 0) xy.insert(xy.end(), {column, f.py(best)});
            column = std::floor(x);
            best = y;
        } else {
            best = std::max(best, y);
        }
    }
    if (column >= 0) xy.insert(xy.end(), {column, f.py(best)});
    return xy;
}

}  // namespace

PlotScene audioClipPlot(const std::string &soundPath, const std::vector<float> &samples,
                        int rate, const Clip &clip, const AudioTrace &trace) {
    PlotScene s;
    const bool traced = !trace.levelDb.empty() || !trace.riseDb.empty();
    s.height = traced ? 1000 : 640;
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
    const double clipTop = traced ? 690 : 320;
    const Frame pct{left, clipTop, width, 230, 0, span, -4, 104};
    // Rises in dB from 0 to past the hit's; levels over the 60 dB the
    // analysis counts below the loudest.
    double riseTop = std::max(12.0, trace.hitRiseDb * 2.0);
    const Frame rise{left, 320, width, 150, 0, span, 0, riseTop};
    const double levelHigh = std::ceil((trace.referenceDb + 3.0) / 10.0) * 10.0;
    const Frame levelFrame{left, 500, width, 160, 0, span, levelHigh - 70.0, levelHigh};

    s.items.push_back(rect(0, 0, s.width, s.height, {1, 1, 1}));
    axes(s, wave, "", "sound (full scale 1)", niceStep(2 * yMax, 4), false);
    if (traced) {
        axes(s, rise, "", "rise (dB)", niceStep(riseTop, 4), false);
        axes(s, levelFrame, "", "level (dBFS)", 10, false);
    }
    axes(s, pct, unit.label, "clip (%)", 25, true);

    // Continuous events shade both panels over their span.
    for (const ClipEvent &e : clip.events) {
        if (!isContinuousType(e.type)) continue;
        const double x0 = pct.px(at(e.start)), x1 = pct.px(std::min(at(e.start + e.duration), span));
        s.items.push_back(rect(x0, wave.top, x1 - x0, wave.height, kContinuous));
        s.items.push_back(rect(x0, pct.top, x1 - x0, pct.height, kContinuous));
    }
    s.items.push_back(line(envelopeTrace(wave, samples, rate / unit.perSecond), kWave, 1.0));

    const double unitPerMs = unit.perSecond / 1000.0;
    if (traced) {
        // Where the sound is a noise, in spans of whole milliseconds.
        for (std::size_t k = 0; k < trace.inNoise.size();) {
            if (!trace.inNoise[k]) {
                ++k;
                continue;
            }
            std::size_t end = k;
            while (end < trace.inNoise.size() && trace.inNoise[end]) ++end;
            const double x0 = rise.px(at(static_cast<double>(k))), x1 = rise.px(std::min(at(static_cast<double>(end)), span));
            s.items.push_back(rect(x0, rise.top, x1 - x0, rise.height, kNoise));
            k = end;
        }
        s.items.push_back(line(seriesTrace(rise, trace.riseDb, 1.0, unitPerMs, 0, riseTop), kDetection, 1.0));
        std::vector<std::pair<double, Rgba>> thresholds = {{trace.hitRiseDb, kThreshold}, {trace.onsetRiseDb, kOnsetThreshold}};
        if (std::find(trace.inNoise.begin(), trace.inNoise.end(), true) != trace.inNoise.end()) {
            thresholds.emplace_back(trace.pulseRiseDb, kPulseThreshold);
        }
        for (const auto &[db, color] : thresholds) {
            s.items.push_back(line({rise.px(0), rise.py(db), rise.px(span), rise.py(db)}, color, 1.2, true));
        }
        const double lo = levelFrame.y0, hi = levelFrame.y1;
        s.items.push_back(line(seriesTrace(levelFrame, trace.levelDb, trace.frameMs, unitPerMs, lo, hi), kLevel, 1.2));
        for (const auto &[db, dashed] : {std::pair{trace.openGateDb, false}, std::pair{trace.tailGateDb, true}}) {
            s.items.push_back(line({levelFrame.px(0), levelFrame.py(std::clamp(db, lo, hi)), levelFrame.px(span),
                                    levelFrame.py(std::clamp(db, lo, hi))}, kGate, 1.0, dashed));
        }
        // What the file holds, back on the sound's scale: the intensity is
        // the square root of the level against the loudest, so the level
        // is the intensity squared, in dB from the reference.
        for (const ClipEvent &e : clip.events) {
            if (!isContinuousType(e.type)) continue;
            std::vector<double> held;
            for (double ms = e.start + 0.5; ms < e.start + e.duration; ms += std::max(1.0, e.duration / 400.0)) {
                const double i = e.intensity * curveValueAt(clip.intensityCurves, ms).value_or(100.0) / 100.0;
                const double db = i > 0 ? trace.referenceDb + 40.0 * std::log10(i / 100.0) : lo;
                held.insert(held.end(), {levelFrame.px(ms * unitPerMs), levelFrame.py(std::clamp(db, lo, hi))});
            }
            if (held.size() >= 4) s.items.push_back(line(held, kIntensity, 1.5));
        }
        for (const ClipEvent &e : clip.events) {
            if (isContinuousType(e.type)) continue;
            const double x = rise.px(at(e.start));
            s.items.push_back(line({x, rise.top, x, rise.top + rise.height}, kTransientMark, 1.0));
            const double db = trace.hitReferenceDb + 40.0 * std::log10(std::max(e.intensity, 1) / 100.0);
            s.items.push_back(line({x, levelFrame.py(lo), x, levelFrame.py(std::clamp(db, lo, hi))}, kTransient, 2.0));
        }
        label(s, left + width, rise.top - 6, "detection: rise of the level over the gap before; dashed: a hit's rise (red), a detected onset's (orange), a pulse's where the sound is a noise (blue, shaded)", 11, 1);
        label(s, left + width, levelFrame.top - 6, "level, smoothed (grey); sustained parts open above the solid line, last above the dashed; what the clip holds (blue, stems: transients)", 11, 1);
    }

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
