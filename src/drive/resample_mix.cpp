// Linear-interpolation resampler that adds into its destination, so events
// that overlap in time sum.
#include "core/log.h"
#include "core/log_lines.h"
#include "drive/drive.h"

namespace qvx {

namespace {

// Destination sample i sits at source position i * old/new; no half-sample
// offset and no anti-alias filter when going down. Callers keep every
// position below count; with kHoldPastEnd a position that is not (or a NaN
// from a degenerate rate) holds the last source sample instead of reading
// past it.
template <bool kHoldPastEnd>
void MixInterpolated(const float *source, float *dest, int32_t count, uint32_t destCount,
                     float step) {
    const uint32_t last = static_cast<uint32_t>(count - 1);
    const float end = static_cast<float>(count);
    for (uint32_t i = 0; i < destCount; ++i) {
        const float pos = static_cast<float>(i) * step;
        uint32_t i0;
        float frac;
        if (kHoldPastEnd && !(pos >= 0.0f && pos < end)) {
            i0 = last;
            frac = 0.0f;
        } else {
            i0 = static_cast<uint32_t>(pos);
            frac = pos - static_cast<float>(i0);
        }
        const uint32_t i1 = (i0 == last) ? last : i0 + 1;
        const float value = ((1.0f - frac) * source[i0]) + (frac * source[i1]);
        dest[i] = dest[i] + value;
    }
}

}  // namespace

void ReSampleMix(const float *source, float *dest, int32_t count, uint32_t destCount,
                 int32_t oldSampleRate, int32_t newSampleRate) {
    QVX_LOG(logline::kMixRates, oldSampleRate, newSampleRate);
    if (oldSampleRate == newSampleRate) {
        QVX_LOG(logline::kMixEqualRates);
        for (int32_t i = 0; i < count; ++i) dest[i] = dest[i] + source[i];
        return;
    }
    QVX_LOG(logline::kMixOtherRates);
    if (count <= 0 || destCount == 0) return;  // no source samples: nothing to interpolate
    const float step = static_cast<float>(oldSampleRate) / static_cast<float>(newSampleRate);
    // Rounding is monotone, so positions never fall as i rises: when the last
    // one lies inside the source, every one does and the loop needs no test.
    const float lastPos = static_cast<float>(destCount - 1) * step;
    if (step >= 0.0f && lastPos < static_cast<float>(count)) {
        MixInterpolated<false>(source, dest, count, destCount, step);
    } else {
        MixInterpolated<true>(source, dest, count, destCount, step);
    }
}

}  // namespace qvx
