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
    // Destination sample i sits at source position i * old/new; no half-sample
    // offset and no anti-alias filter when going down.
    const uint32_t last = static_cast<uint32_t>(count - 1);
    const float step = static_cast<float>(oldSampleRate) / static_cast<float>(newSampleRate);
    for (uint32_t i = 0; i < destCount; ++i) {
        const float pos = static_cast<float>(i) * step;
        const uint32_t i0 = static_cast<uint32_t>(pos);
        const float frac = pos - static_cast<float>(i0);
        const uint32_t i1 = (i0 == last) ? last : i0 + 1;
        const float value = ((1.0f - frac) * source[i0]) + (frac * source[i1]);
        dest[i] = dest[i] + value;
    }
}

}  // namespace qvx
