// Waveform synthesis: transient waves from the bank, continuous sweeps.
#ifndef QVX_SYNTH_SYNTH_H
#define QVX_SYNTH_SYNTH_H

#include "src/core/records.h"
#include "src/core/render_context.h"
#include "src/mapping/mapping.h"

namespace qvx {

// The first AwaveLen samples of scratch (at kBankRate) receive bank entry
// NearFreqIndex of class *ctx->isAWave brought to ctx->realIS->transFreq and
// scaled by ctx->realIS->limit.
void AwaveReSample(const RenderContext *ctx, float *scratch, int32_t AwaveLen,
                   int32_t NearFreqIndex);

// Phase-continuous sweep at ctx->processingRate into buf (maxLen zeros);
// returns the valid length. Starts from the event's own mapping in
// *ctx->realIS and leaves the last period's there.
int32_t GenContinuous(const RenderContext *ctx, const HapEvent *event, int32_t maxLen, float *buf);
void FadeInOut(float *buf, int32_t len, int32_t fs, const DevPara *devPara);

}  // namespace qvx

#endif
