// Drive conditioning: inverse model, resampling mixer, smoothing, normalisation.
#ifndef QVX_DRIVE_DRIVE_H
#define QVX_DRIVE_DRIVE_H

#include "src/core/records.h"

namespace qvx {

void DispToVoltage(float *samples, int32_t count, const LmpPara *LMP, int32_t fs);

// With peak, also gives the largest magnitude of dest[0 .. destCount) after
// the mix (destCount below 2^31), measured by the mixing pass where it can.
void ReSampleMix(const float *source, float *dest, int32_t count, uint32_t destCount,
                 int32_t oldSampleRate, int32_t newSampleRate, float *peak = nullptr);
void ZeroPhaseLowPass(float *samples, int32_t count, int32_t fs);

// Both return whether every sample of the span came out finite.
bool NormTransient(float *samples, int32_t count, const LmpPara *LMP, float T_Intsy);
bool NormContinuous(float *samples, int32_t count, const LmpPara *LMP);
// The same for a span whose peak magnitude is known already.
bool NormContinuousWithPeak(float *samples, int32_t count, const LmpPara *LMP, float UwavMax);

}  // namespace qvx

#endif
