// Drive conditioning: inverse model, resampling mixer, smoothing, normalisation.
#ifndef QVX_DRIVE_DRIVE_H
#define QVX_DRIVE_DRIVE_H

#include "core/records.h"

namespace qvx {

void DispToVoltage(float *samples, int32_t count, const LmpPara *LMP, int32_t fs);

void ReSampleMix(const float *source, float *dest, int32_t count, uint32_t destCount,
                 int32_t oldSampleRate, int32_t newSampleRate);
void ZeroPhaseLowPass(float *samples, int32_t count, int32_t fs);

// Both return whether every sample of the span came out finite.
bool NormTransient(float *samples, int32_t count, const LmpPara *LMP, float T_Intsy);
bool NormContinuous(float *samples, int32_t count, const LmpPara *LMP);

}  // namespace qvx

#endif
