// Continuous events: a sine sweep built period by period, then faded.
// Single precision except the phase reductions and the trim, which the
// sweep defines in double.
#include <math.h>

#include "src/core/numeric.h"
#include "src/core/simd/kernels.h"
#include "src/mapping/mapping.h"
#include "src/synth/synth.h"

namespace qvx {

namespace {

constexpr double kTwoPi = 6.28318530718;
constexpr double kPi = 3.14159265359;

// Curves and mapping at clip time t; leaves the result in *ctx->realIS and
// returns its frequency and amplitude, passed on in registers rather than
// read back from memory just written.
MappedValues EvaluateAt(const RenderContext *ctx, const HapEvent *event, float t) {
    const CurveValues v = ApplyCurves(ctx->curves, event, ctx->realIS, t);
    return MapIntsySharp(ctx, true, v.intensity, v.sharpness);
}

// One period: frequency and amplitude ramp linearly from the previous values
// to (f, a); the phase term is the integral of the frequency ramp.
void WritePeriod(const simd::KernelTable &kernels, float *dst, int32_t periodLen, float w,
                 float prevFreq, float f, float prevAmp, float a, float phase) {
    const PeriodRamp ramp{w, prevFreq, (f - prevFreq) / 2.0f, prevAmp, a - prevAmp, phase};
    kernels.sweepPeriod(dst, periodLen, ramp);
}

// fmod(x, 2 pi) for the phase, which stays within two turns: below one turn
// the remainder is x itself, below two it is x - 2 pi, exact (the operands
// are within a factor of two of each other).
double PhaseRemainder(double x) {
    if (x >= 0.0 && x < kTwoPi) return x;
    if (x >= kTwoPi && x < 2.0 * kTwoPi) return x - kTwoPi;
    return fmod(x, kTwoPi);
}

// Samples in one period, rounded up. A frequency of 0 or near it gives no
// finite length, and an infinite one gives 0 samples: both are reported as
// INT32_MAX, a period that never fits, so the sweep ends instead of running
// away or standing still.
int32_t PeriodSamples(float samples) {
    const float rounded = ceilf(samples);
    if (!(rounded >= 1.0f)) return INT32_MAX;
    return TruncToInt32(rounded, INT32_MAX);
}

bool PeriodFits(int32_t pos, int32_t periodLen, int32_t maxLen) {
    return static_cast<int64_t>(pos) + periodLen < maxLen;
}

// Samples past the last zero crossing of the sine. Bounded by what was
// written; a trim that is not finite (a last frequency of 0) cuts nothing.
int32_t TrimSamples(double trim, int32_t pos) {
    if (!(trim >= 0.0 && trim < kInt32Span)) return 0;
    const int32_t trimLen = static_cast<int32_t>(trim);
    return trimLen < pos ? trimLen : pos;
}

}  // namespace

int32_t GenContinuous(const RenderContext *ctx, const HapEvent *event, int32_t maxLen, float *buf) {
    const RealIS &realIS = *ctx->realIS;
    const int32_t fs = ctx->processingRate;
    const float fsf = static_cast<float>(fs);
    const float w = static_cast<float>(kTwoPi / static_cast<double>(fs));
    int32_t pos = 0;
    // First estimate from the frequency mapped without curves.
    int32_t periodLen = PeriodSamples(fsf / realIS.contFreq);
    float phase = 0.0f;
    const MappedValues first = EvaluateAt(ctx, event, event->start + 1.0f / realIS.contFreq);

    // Each pass holds in next (and *ctx->realIS) the values at the end of the
    // coming period, estimated with the previous length, and the ramp's start
    // in prevFreq and prevAmp. The next period's values are evaluated before
    // this period is written: neither reads what the other computes, and in
    // this order the mapping's long chain of dependent steps overlaps the
    // sweep's writing instead of waiting for it.
    const simd::KernelTable &kernels = simd::Kernels();  // one form for the whole sweep
    const auto evaluateComingEnd = [&] {
        return EvaluateAt(ctx, event, event->start + static_cast<float>(pos + periodLen) / fsf);
    };
    bool evaluated = PeriodFits(pos, periodLen, maxLen);
    float prevFreq = first.frequency;
    float prevAmp = first.amplitude;
    MappedValues next = first;
    if (evaluated) next = evaluateComingEnd();
    while (evaluated) {
        const float f = next.frequency;
        const float a = next.amplitude;
        periodLen = PeriodSamples((2.0f * fsf) / (f + prevFreq));
        if (!PeriodFits(pos, periodLen, maxLen)) break;
        const int32_t periodStart = pos;
        pos += periodLen;
        evaluated = PeriodFits(pos, periodLen, maxLen);
        if (evaluated) next = evaluateComingEnd();

        WritePeriod(kernels, buf + periodStart, periodLen, w, prevFreq, f, prevAmp, a, phase);
        // Rounding periodLen up leaves a little more than a cycle per period;
        // the excess collects in the phase so the next period starts where this one ended.
        const float advanced =
            phase + w * (((f + prevFreq) / 2.0f) * static_cast<float>(periodLen));
        phase = static_cast<float>(PhaseRemainder(static_cast<double>(advanced)));
        prevFreq = f;
        prevAmp = a;
    }

    // Cut back to the last zero crossing of the sine.
    const float p = static_cast<float>(fmod(static_cast<double>(phase), kPi));
    const int32_t trimLen =
        TrimSamples(static_cast<double>(p) / (kTwoPi * static_cast<double>(realIS.contFreq)) *
                        static_cast<double>(fs),
                    pos);
    for (int32_t i = pos - trimLen; i < pos; ++i) buf[i] = 0.0f;
    return pos - trimLen;
}

void FadeInOut(float *buf, int32_t len, int32_t fs, const DevPara *devPara) {
    if (len <= 0) return;
    const float fsf = static_cast<float>(fs);
    float fadeFrac = BankMode(devPara) ? 0.08f : 0.02f;
    // Short signals: the two ramps meet in the middle.
    if (fadeFrac * fsf * 2.0f >= static_cast<float>(len)) {
        fadeFrac = (static_cast<float>(len) / 2.0f) / fsf;
    }
    const int32_t fadeLen = static_cast<int32_t>(floorf(fsf * fadeFrac));
    const float d = 6.2831855f / static_cast<float>(2 * fadeLen);
    simd::Kernels().fadeIn(buf, fadeLen, d);
    simd::Kernels().fadeOut(buf, len, fadeLen, d);
}

}  // namespace qvx
