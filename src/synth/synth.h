// Waveform synthesis: transient waves from the bank, continuous sweeps.
#ifndef QVX_SYNTH_SYNTH_H
#define QVX_SYNTH_SYNTH_H

#include "core/records.h"
#include "mapping/mapping.h"

namespace qvx {

void AwaveReSample(float *scratch, int32_t AwaveLen, int32_t sampleRate, int32_t NearFreqIndex,
                   const DevPara *devPara, float NewFreq, float Limit);

// Phase-continuous sweep into buf (maxLen zeros); returns the valid length.
int32_t GenContinuous(const CurveSet *curves, const HapEvent *event, int32_t maxLen,
                      const DevPara *devPara, int32_t fs, float *buf);
void FadeInOut(float *buf, int32_t len, int32_t fs, const DevPara *devPara);

}  // namespace qvx

#endif
