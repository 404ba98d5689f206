#include "floor.h"

#include <cmath>

#include "src/core/design.h"

namespace qvxbench {

namespace {

constexpr float kTwoPi = 6.28318530718f;
using qvx::kBankRate;

// The actuator inverse model in place, with the library's grouping: its
// output needs exactly this arithmetic, division included.
void InverseModel(float *x, int32_t count, const LmpPara &lmp, int32_t fs) {
    const float m = lmp.mass / 1000.0f;
    // k is m times the square of 2 pi F0. A mass of 2 and an F0 of 150 give m = 0.002 and k of
    // about 1777.
    const float k = static_cast<float>(static_cast<double>(m * 4.0f) * 3.14159265359 *
                                       3.14159265359 * lmp.F0 * lmp.F0);
    const float c = static_cast<float>(static_cast<double>(m * lmp.dampF) * 6.28318530718 / 27.28753);
    // Each slope spans two samples, so a difference is divided by 2 / fs, which is the same as
    // multiplying by fs / 2.
    const float r = static_cast<float>(fs) * 0.5f;
    const float h = lmp.blK / 2.0f;
    const float o = (lmp.blK * lmp.blX0) * lmp.blX0;
    // The loop overwrites x as it goes, yet the slopes need the displacements at i - 2 and i - 1.
    // These two carry the original values along.
    float older = x[0], newer = x[1];
    for (int32_t i = 2; i + 2 < count; ++i) {
        const float xi = x[i];
        const float v = r * (x[i + 1] - newer);
        const float a = r * ((r * (x[i + 2] - xi)) - (r * (xi - older)));
        const float B = lmp.Bl * ((1.0f - ((h * xi) * xi)) - o);
        const float F = ((a * m) + (k * xi)) + (c * v);
        // The resistive part, Re times the current F / B, plus the voltage the motion induces, B
        // times v.
        x[i] = ((lmp.Re * (F / B)) + (B * v)) / 1000.0f;
        older = newer;
        newer = xi;
    }
    // The slopes reach two samples to either side, so the outer two at each end have no value and
    // are set to zero. count must be at least 2.
    x[0] = x[1] = 0.0f;
    x[count - 2] = x[count - 1] = 0.0f;
}

// Linear interpolation from count source samples into n destination samples
// that are added to.
void ResampleAdd(const float *src, int32_t count, float *dst, int32_t n, int32_t fromRate,
                 int32_t toRate) {
    if (fromRate == toRate) {
        for (int32_t i = 0; i < n; ++i) dst[i] = dst[i] + src[i];
        return;
    }
    const float step = static_cast<float>(fromRate) / static_cast<float>(toRate);
    const uint32_t last = static_cast<uint32_t>(count - 1);
    for (int32_t i = 0; i < n; ++i) {
        const float pos = static_cast<float>(i) * step;
        const uint32_t i0 = static_cast<uint32_t>(pos);
        const float frac = pos - static_cast<float>(i0);
        // Keeps the right neighbour inside the source when pos falls on the last sample. Nothing
        // catches a pos beyond that, so n must fit the source. From 24000 to 48000 Hz, i = 3 gives
        // pos 1.5, the mean of samples 1 and 2.
        const uint32_t i1 = i0 == last ? last : i0 + 1;
        dst[i] = dst[i] + (((1.0f - frac) * src[i0]) + (frac * src[i1]));
    }
}

float Peak(const float *x, int32_t n) {
    float peak = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        const float m = std::fabs(x[i]);
        // A NaN fails this comparison and is passed over; an empty span gives 0.
        if (peak < m) peak = m;
    }
    return peak;
}

void Divide(float *x, int32_t n, float divisor) {
    for (int32_t i = 0; i < n; ++i) x[i] = x[i] / divisor;
}

}  // namespace

void ContinuousFloor(const ContinuousFloorPlan &p, const LmpPara &motor, float *synth, float *out) {
    // One sinf per sample, its argument kept within one turn as the
    // period-wise synthesis keeps it within two.
    const float step = kTwoPi * p.frequency / static_cast<float>(p.rate);
    float phase = 0.0f;
    for (int32_t i = 0; i < p.synthLen; ++i) {
        synth[i] = p.amplitude * std::sin(phase);
        phase += step;
        if (phase >= kTwoPi) phase -= kTwoPi;
    }
    // Half a cosine turn over fadeLen samples: the weight is 0 at the first sample and 0.5
    // halfway, and the closing ramp mirrors it from 1 down.
    const float d = 6.2831855f / static_cast<float>(2 * p.fadeLen);
    for (int32_t i = 0; i < p.fadeLen; ++i) {
        synth[i] *= (1.0f - std::cos(d * static_cast<float>(i))) / 2.0f;
    }
    const int32_t tail = p.synthLen - p.fadeLen;
    for (int32_t i = tail; i < p.synthLen; ++i) {
        synth[i] *= (1.0f + std::cos(d * static_cast<float>(i - tail))) / 2.0f;
    }
    InverseModel(synth, p.synthLen, motor, p.rate);
    ResampleAdd(synth, p.synthLen, out, p.outLen, p.rate, p.outRate);
    const float peak = Peak(out, p.outLen);
    // Brings the peak to 0.95 at most. With Umax 10, a peak of 19 is divided by 20 and ends at
    // 0.95, while a peak of 5 is divided by 10 and ends at 0.5. Both branches agree at the
    // threshold.
    Divide(out, p.outLen, peak >= motor.Umax * 0.95f ? peak / 0.95f : motor.Umax);
}

void TransientFloor(const TransientFloorPlan &p, const LmpPara &motor, float *scratch, float *out) {
    // Stretch and scale in one pass.
    const float stretch = static_cast<float>(kBankRate) / static_cast<float>(p.stretchRate);
    const uint32_t last = static_cast<uint32_t>(p.storedLen - 1);
    for (int32_t i = 0; i < p.waveLen; ++i) {
        const float pos = static_cast<float>(i) * stretch;
        // Past the end of the stored wave both neighbours are the last sample, so it is held even
        // though frac then exceeds 1: the two weights still add up to 1.
        const uint32_t i0 = pos < static_cast<float>(p.storedLen) ? static_cast<uint32_t>(pos) : last;
        const float frac = pos - static_cast<float>(i0);
        const uint32_t i1 = i0 == last ? last : i0 + 1;
        scratch[i] = (((1.0f - frac) * p.wave[i0]) + (frac * p.wave[i1])) * p.limit;
    }
    InverseModel(scratch, p.waveLen, motor, kBankRate);
    ResampleAdd(scratch, p.waveLen, out, p.outLen, kBankRate, p.outRate);
    const float b = static_cast<float>(
        std::exp(-6.28318530718 * (static_cast<double>(qvx::kSmoothingCutoffHz) / p.outRate)));
    const float gain = 1.0f - b;
    float y = 0.0f;
    for (int32_t i = 0; i < p.outLen; ++i) out[i] = y = (gain * out[i]) + (b * y);
    // The second pass runs backwards over the first one's result, which cancels its delay. It
    // starts again from zero.
    y = 0.0f;
    for (int32_t i = p.outLen - 1; i >= 0; --i) out[i] = y = (gain * out[i]) + (b * y);
    float peak = Peak(out, p.outLen);
    float divisor = 1.0f;
    // A peak over X_limit is first brought down to it, and the factor is kept so that one divide
    // pass does it all. With X_limit 8, Umax 10, intensity 0.5 and a peak of 16, the divisor is 2
    // * 20 = 40 and the peak ends at 0.4.
    if (peak >= motor.X_limit) {
        divisor = peak / motor.X_limit;
        peak = motor.X_limit;
    }
    divisor = peak >= motor.Umax * 0.95f ? divisor * ((peak / 0.95f) / p.intensity)
                                          : divisor * (motor.Umax / p.intensity);
    Divide(out, p.outLen, divisor);
}

}  // namespace qvxbench
