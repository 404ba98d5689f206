// Linear-interpolation resampler that adds into its destination, so events
// that overlap in time sum.
#include "drive/drive.h"
#include "interface/log.h"

namespace qvx {

void ReSampleMix(const float *source, float *dest, int32_t count, uint32_t destCount,
                 int32_t oldSampleRate, int32_t newSampleRate) {
    QVX_LOG("oldSampleRate = %d, newSampleRate = %d", oldSampleRate, newSampleRate);
    if (oldSampleRate == newSampleRate) {
        QVX_LOG("oldSampleRate == newSampleRate!!!");
        for (int32_t i = 0; i < count; ++i) dest[i] = dest[i] + source[i];
        return;
    }
    QVX_LOG("oldSampleRate != newSampleRate!!!");
    if (count <= 0) return;  // no source samples: nothing to interpolate
    // Destination sample i sits at source position i * old/new; no half-sample
    // offset and no anti-alias filter when going down.
    const uint32_t last = static_cast<uint32_t>(count - 1);
    const float step = static_cast<float>(oldSampleRate) / static_cast<float>(newSampleRate);
    const float end = static_cast<float>(count);
    for (uint32_t i = 0; i < destCount; ++i) {
        const float pos = static_cast<float>(i) * step;
        // Callers keep every position below count; one that is not (or a NaN
        // from a degenerate rate) holds the last source sample instead of
        // reading past it.
        const bool inside = pos >= 0.0f && pos < end;
        const uint32_t i0 = inside ? static_cast<uint32_t>(pos) : last;
        const float frac = inside ? pos - static_cast<float>(i0) : 0.0f;
        const uint32_t i1 = (i0 == last) ? last : i0 + 1;
        const float value = ((1.0f - frac) * source[i0]) + (frac * source[i1]);
        dest[i] = dest[i] + value;
    }
}

}  // namespace qvx
