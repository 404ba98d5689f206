// A transient's displacement wave: the stored bank wave brought to the target
// frequency (frequency mode) or taken as stored (bank mode), then scaled.
#include "drive/drive.h"
#include "interface/log.h"
#include "interface/numeric.h"
#include "simd/kernels.h"
#include "synth/synth.h"

namespace qvx {

void AwaveReSample(float *scratch, int32_t AwaveLen, int32_t sampleRate, int32_t NearFreqIndex,
                   const DevPara *devPara, float NewFreq, float Limit) {
    const float *source = devPara->awaveBank[isAWave][NearFreqIndex];
    const int32_t count = static_cast<int32_t>(devPara->awaveLen[isAWave][NearFreqIndex]);
    if (!BankMode(devPara)) {
        // Playing the stored wave at this rate scales its native period of
        // sampleRate/awaveFreq samples to sampleRate/NewFreq.
        const float oldFreq = devPara->awaveFreq[NearFreqIndex];
        const int32_t newSampleRate =
            TruncToInt32(static_cast<float>(sampleRate) * oldFreq / NewFreq);
        ReSampleMix(source, scratch, count, static_cast<uint32_t>(AwaveLen), sampleRate,
                    newSampleRate);
        QVX_LOG("AwaveReSample - XXXXXXX!!!!!!, OldFreq: %f, NewFreq: %f",
                static_cast<double>(oldFreq), static_cast<double>(NewFreq));
    } else {
        ReSampleMix(source, scratch, count, static_cast<uint32_t>(AwaveLen), sampleRate,
                    sampleRate);
        QVX_LOG("AwaveReSample - ZZZZZZZ!!!!!!");
    }
    simd::Kernels().scaleAll(scratch, AwaveLen, Limit);
}

}  // namespace qvx
