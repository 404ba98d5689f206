#include "bench_clips.h"

#include <cmath>
#include "common/constants.h"

namespace qvxbench {

// A click at full intensity, mid sharpness: one bank wave, 40 ms nominal span.
Clip SingleTransient(int32_t fs) {
    Clip c;
    c.totalTime = 60;
    c.fs = fs;
    c.Transient(5, 0, 100, 50);
    return c;
}

Clip Continuous300ms() {
    Clip c;
    c.totalTime = 320;
    c.fs = 48000;
    c.Continuous(10, 300, 100, 50);
    c.IntensityCurve({{10, 20}, {60, 100}, {200, 100}, {310, 30}});
    c.SharpnessCurve({{10, -20}, {150, 20}, {310, 0}});
    return c;
}

Clip Continuous40s() {
    Clip c;
    c.totalTime = 40100;
    c.fs = 48000;
    c.Continuous(50, 40000, 100, 50);
    Points intensity, sharpness;
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t t = 50 + k * 40000 / 7;
        intensity.push_back({t, k % 2 ? 100 : 60});
        sharpness.push_back({t, (k % 3 - 1) * 30});
    }
    c.IntensityCurve(intensity);
    c.SharpnessCurve(sharpness);
    return c;
}

// Every 100 ms an event: transients of all four wave classes (0, 6, 4 and
// 3 ms) alternate with continuous events of 20 to 90 ms, under one intensity
// and one sharpness curve across the clip.
Clip Mixed100() {
    Clip c;
    c.totalTime = 10100;
    c.fs = 48000;
    const int32_t transientDurations[4] = {0, 6, 4, 3};
    for (int32_t k = 0; k < 100; ++k) {
        const int32_t start = 100 * k;
        const int32_t intensity = 40 + (k * 37) % 61;
        const int32_t sharpness = (k * 53) % 101;
        if (k % 2 == 0) {
            c.Transient(start, transientDurations[(k / 2) % 4], intensity, sharpness);
        } else {
            c.Continuous(start, 20 + 10 * ((k / 2) % 8), intensity, sharpness);
        }
    }
    Points intensity, sharpness;
    for (int32_t k = 0; k < 16; ++k) {
        const int32_t t = k * 10100 / 15;
        intensity.push_back({t, 50 + (k * 29) % 51});
        sharpness.push_back({t, (k * 17) % 41 - 20});
    }
    c.IntensityCurve(intensity);
    c.SharpnessCurve(sharpness);
    return c;
}

// The same pattern over 6 s, its levels turned by `variant` so that a batch
// of them holds different clips.
Clip Mixed60(int32_t variant) {
    Clip c;
    c.totalTime = 6100;
    c.fs = 48000;
    const int32_t transientDurations[4] = {0, 6, 4, 3};
    for (int32_t k = 0; k < 60; ++k) {
        const int32_t start = 100 * k;
        const int32_t intensity = 40 + (k * 37 + variant * 11) % 61;
        const int32_t sharpness = (k * 53 + variant * 7) % 101;
        if (k % 2 == 0) {
            c.Transient(start, transientDurations[(k / 2) % 4], intensity, sharpness);
        } else {
            c.Continuous(start, 20 + 10 * ((k / 2 + variant) % 8), intensity, sharpness);
        }
    }
    c.IntensityCurve({{0, 60}, {3000, 100}, {6050, 70}});
    c.SharpnessCurve({{0, -10}, {6050, 10}});
    return c;
}

// One 4 s event (8000 Hz processing) under 8 intensity and 8 sharpness curves
// that tile it in 500 ms spans, so each period evaluates every curve and
// interpolates in one of each kind. The 2-point form keeps each curve's end
// points, the same spans and the same values there.
Clip ManyCurves(int32_t pointsPerCurve) {
    Clip c;
    c.totalTime = 4000;
    c.fs = 48000;
    c.Continuous(0, 3990, 100, 50);
    using qvx_common::kPi;
    for (int32_t curve = 0; curve < 8; ++curve) {
        Points intensity, sharpness;
        for (int32_t k = 0; k < pointsPerCurve; ++k) {
            const double u = static_cast<double>(k) / (pointsPerCurve - 1);  // 0 .. 1 over the span
            const int32_t t = 500 * curve + static_cast<int32_t>(std::lround(500.0 * u));
            // A slow swell across the clip, continuous from curve to curve,
            // plus a 16 Hz ripple that vanishes at each curve's ends.
            const double slow = 2.0 * kPi * (curve + u) / 8.0;
            const double ripple = std::sin(2.0 * kPi * 8.0 * u);
            intensity.push_back(
                {t, static_cast<int32_t>(std::lround(70.0 + 20.0 * std::sin(slow) + 10.0 * ripple))});
            sharpness.push_back(
                {t, static_cast<int32_t>(std::lround(25.0 * std::cos(slow) + 5.0 * ripple))});
        }
        c.IntensityCurve(intensity);
        c.SharpnessCurve(sharpness);
    }
    return c;
}

}  // namespace qvxbench
