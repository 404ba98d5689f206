// The least work an output needs, as plain loops: one sinf per synthesised
// sample and one pass per stage over the samples, with the arithmetic each
// stage's output requires and nothing else (no per-period mapping, no checks,
// no allocation, no log lines). The library's time over a floor's time says
// what its structure costs beyond the samples themselves.
#ifndef QVX_BENCH_FLOOR_H
#define QVX_BENCH_FLOOR_H

#include <quorvantelix.h>

#include <cstdint>

namespace qvxbench {

// One continuous event without smoothing (waveforms over 1.1 s): synthesis
// at the processing rate, fades, inverse model, resampling into the output,
// then the normalisation's peak pass and divide pass.
struct ContinuousFloorPlan {
    int32_t rate;      // processing rate, Hz
    int32_t synthLen;  // synthesised samples
    int32_t fadeLen;   // samples of each ramp
    int32_t outRate;   // output rate, Hz
    int32_t outLen;    // output samples of the event's span
    float frequency;   // Hz, of the sine
    float amplitude;   // displacement peak
};
void ContinuousFloor(const ContinuousFloorPlan &plan, const LmpPara &motor, float *synth, float *out);

// One transient: the stored wave stretched to the target frequency and scaled
// (one pass), inverse model, resampling into the output, the two smoothing
// passes, then peak and divide.
struct TransientFloorPlan {
    const float *wave;     // stored bank wave
    int32_t storedLen;     // its samples
    int32_t waveLen;       // samples after stretching, at 24000 Hz
    int32_t stretchRate;   // the rate that stretches the stored wave
    float limit;
    int32_t outRate;
    int32_t outLen;        // output samples of the span
    float intensity;       // signed mapped intensity
};
void TransientFloor(const TransientFloorPlan &plan, const LmpPara &motor, float *scratch, float *out);

}  // namespace qvxbench

#endif
