// The passes of the vectorised floor, compiled once per instruction set by
// vector_bound_*.cpp, each in a namespace of its own (QVX_BOUND_NS). Plain
// loops shaped for the vectoriser, with the scalar floor's operations and
// order (the inverse model writes a second buffer instead of working in
// place). The compiler vectorises neither the resampling's indexed loads nor
// a NaN-aware running maximum without fast-math, so those two passes run the
// library's kernels of the same form: the vector layer itself, one pass each.
#ifndef QVX_BENCH_VECTOR_BOUND_PASSES_H
#define QVX_BENCH_VECTOR_BOUND_PASSES_H

#include <math.h>
#include <stdint.h>

#include "floor.h"
#include "src/core/simd/kernels.h"

namespace qvxbench {
namespace QVX_BOUND_NS {

constexpr float kTwoPi = 6.28318530718f;

inline void InverseModel(const float *x, float *y, int32_t count, const LmpPara &lmp, int32_t fs) {
    const float m = lmp.mass / 1000.0f;
    const float k = static_cast<float>(static_cast<double>(m * 4.0f) * 3.14159265359 *
                                       3.14159265359 * lmp.F0 * lmp.F0);
    const float c =
        static_cast<float>(static_cast<double>(m * lmp.dampF) * 6.28318530718 / 27.28753);
    const float r = static_cast<float>(fs) * 0.5f;
    const float h = lmp.blK / 2.0f;
    const float o = (lmp.blK * lmp.blX0) * lmp.blX0;
    for (int32_t i = 2; i + 2 < count; ++i) {
        const float xi = x[i];
        const float v = r * (x[i + 1] - x[i - 1]);
        const float a = r * ((r * (x[i + 2] - xi)) - (r * (xi - x[i - 2])));
        const float B = lmp.Bl * ((1.0f - ((h * xi) * xi)) - o);
        const float F = ((a * m) + (k * xi)) + (c * v);
        y[i] = ((lmp.Re * (F / B)) + (B * v)) / 1000.0f;
    }
    y[0] = y[1] = 0.0f;
    y[count - 2] = y[count - 1] = 0.0f;
}

inline void Divide(float *x, int32_t n, float divisor) {
    for (int32_t i = 0; i < n; ++i) x[i] = x[i] / divisor;
}

inline void Run(const qvx::simd::KernelTable &kernels, const ContinuousFloorPlan &p,
                const LmpPara &motor, float *synth, float *voltage, float *out) {
    // Synthesis and fades are libm calls, one per sample, as in the scalar floor.
    const float phaseStep = kTwoPi * p.frequency / static_cast<float>(p.rate);
    float phase = 0.0f;
    for (int32_t i = 0; i < p.synthLen; ++i) {
        synth[i] = p.amplitude * sinf(phase);
        phase += phaseStep;
        if (phase >= kTwoPi) phase -= kTwoPi;
    }
    const float d = 6.2831855f / static_cast<float>(2 * p.fadeLen);
    for (int32_t i = 0; i < p.fadeLen; ++i) {
        synth[i] *= (1.0f - cosf(d * static_cast<float>(i))) / 2.0f;
    }
    const int32_t tail = p.synthLen - p.fadeLen;
    for (int32_t i = tail; i < p.synthLen; ++i) {
        synth[i] *= (1.0f + cosf(d * static_cast<float>(i - tail))) / 2.0f;
    }
    InverseModel(synth, voltage, p.synthLen, motor, p.rate);
    const float step = static_cast<float>(p.rate) / static_cast<float>(p.outRate);
    kernels.mixInside(voltage, out, p.synthLen, static_cast<uint32_t>(p.outLen), step);
    const float peak = kernels.peakMagnitude(out, p.outLen);
    Divide(out, p.outLen, peak >= motor.Umax * 0.95f ? peak / 0.95f : motor.Umax);
}

}  // namespace QVX_BOUND_NS
}  // namespace qvxbench

#endif
