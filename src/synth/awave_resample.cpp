// A transient's displacement wave: the stored bank wave brought to the target
// frequency (frequency mode) or taken as stored (bank mode), then scaled.
#include "src/core/design.h"
#include "src/core/log.h"
#include "src/core/log_lines.h"
#include "src/core/numeric.h"
#include "src/core/simd/kernels.h"
#include "src/drive/drive.h"
#include "src/synth/synth.h"

namespace qvx {

void AwaveReSample(const RenderContext *ctx, float *scratch, int32_t AwaveLen,
                   int32_t NearFreqIndex) {
    const DevPara *devPara = ctx->devPara;
    const float NewFreq = ctx->realIS->transFreq;
    const float Limit = ctx->realIS->limit;
    const int32_t sampleRate = kBankRate;
    const float *source = devPara->awaveBank[*ctx->isAWave][NearFreqIndex];
    const int32_t count = static_cast<int32_t>(devPara->awaveLen[*ctx->isAWave][NearFreqIndex]);
    if (!BankMode(devPara)) {
        // Playing the stored wave at this rate scales its native period of
        // sampleRate/awaveFreq samples to sampleRate/NewFreq.
        const float oldFreq = devPara->awaveFreq[NearFreqIndex];
        const int32_t newSampleRate =
            TruncToInt32(static_cast<float>(sampleRate) * oldFreq / NewFreq);
        ReSampleMix(source, scratch, count, static_cast<uint32_t>(AwaveLen), sampleRate,
                    newSampleRate);
        QVX_LOG(logline::kStretchedWave, static_cast<double>(oldFreq),
                static_cast<double>(NewFreq));
    } else {
        ReSampleMix(source, scratch, count, static_cast<uint32_t>(AwaveLen), sampleRate,
                    sampleRate);
        QVX_LOG(logline::kStoredWave);
    }
    simd::Kernels().scaleAll(scratch, AwaveLen, Limit);
}

}  // namespace qvx
