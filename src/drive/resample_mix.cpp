// Linear-interpolation resampler that adds into its destination, so events
// that overlap in time sum. Destination sample i sits at source position
// i * old/new; no half-sample offset and no anti-alias filter when going down.
#include "src/core/log.h"
#include "src/core/log_lines.h"
#include "src/core/simd/kernels.h"
#include "src/drive/drive.h"

namespace qvx {

void ReSampleMix(const float *source, float *dest, int32_t count, uint32_t destCount,
                 int32_t oldSampleRate, int32_t newSampleRate, float *peak) {
    const simd::KernelTable &kernels = simd::Kernels();
    const auto measure = [&] {
        if (peak) *peak = kernels.peakMagnitude(dest, static_cast<int32_t>(destCount));
    };
    QVX_LOG(logline::kMixRates, oldSampleRate, newSampleRate);
    if (oldSampleRate == newSampleRate) {
        QVX_LOG(logline::kMixEqualRates);
        kernels.addInto(source, dest, count);
        measure();
        return;
    }
    QVX_LOG(logline::kMixOtherRates);
    if (count <= 0 || destCount == 0) {  // no source samples: nothing to interpolate
        measure();
        return;
    }
    const float step = static_cast<float>(oldSampleRate) / static_cast<float>(newSampleRate);
    // Rounding is monotone, so positions never fall as i rises: when the last
    // one lies inside the source, every one does and the loop needs no test.
    const float lastPos = static_cast<float>(destCount - 1) * step;
    // Otherwise (or for a NaN from a degenerate rate) a position past the end
    // holds the last source sample instead of reading past it.
    if (step >= 0.0f && lastPos < static_cast<float>(count)) {
        if (peak) {
            *peak = kernels.mixInsidePeak(source, dest, count, destCount, step);
        } else {
            kernels.mixInside(source, dest, count, destCount, step);
        }
    } else {
        kernels.mixHoldingEnd(source, dest, count, destCount, step);
        measure();
    }
}

}  // namespace qvx
