// The design's fixed numbers and the quantities derived from them, in one
// place. Those a host must know (clip bounds, the fixed-wave path, the output
// length) come from the public header; the rest are the library's own.
#ifndef QVX_CORE_DESIGN_H
#define QVX_CORE_DESIGN_H

#include <quorvantelix.h>

namespace qvx {

constexpr int32_t kMinTotalTime = QVX_MIN_TOTAL_TIME;  // ms
constexpr int32_t kMaxTotalTime = QVX_MAX_TOTAL_TIME;  // ms
constexpr int32_t kFixedWaveCode = QVX_FIXED_WAVE_CODE;
constexpr int32_t kFixedWaveLen = QVX_FIXED_WAVE_LEN;
constexpr int32_t kFixedWaveHeadLen = 2880;

constexpr int32_t kBankRate = 24000;  // rate of the stored waves and of transients
// A type-0 transient's nominal span, whatever wave it plays; its scratch
// holds that span at kBankRate (960 samples).
constexpr int32_t kTransientSpanMs = QVX_TRANSIENT_SPAN_MS;
constexpr float kTransientSpanS = static_cast<float>(kTransientSpanMs) / 1000.0f;  // 0.04f
constexpr int32_t kTransientScratchLen = kTransientSpanMs * kBankRate / 1000;

// Continuous synthesis runs at kProcessingRate, or at kLowProcessingRate for
// clips longer than kLowRateAbove seconds (compared in double).
constexpr int32_t kProcessingRate = 24000;
constexpr int32_t kLowProcessingRate = 8000;
constexpr double kLowRateAbove = 1.1;

// Cut-off of the zero-phase smoothing, and the longest continuous waveform
// it is applied to, in seconds of the processing rate (compared in double).
constexpr float kSmoothingCutoffHz = 500.0f;
constexpr double kSmoothedUpTo = 1.1;

// totalTimeLen: the clip length in output samples.
inline int64_t TotalTimeLen(const HapSlicePara *clip) {
    return Vib_MoveX_ClipLength(clip->totalTime, clip->fs);
}

}  // namespace qvx

#endif
