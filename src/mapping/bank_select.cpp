// Choice of the wave class and the bank entry of a transient.
#include <math.h>

#include "src/core/numeric.h"
#include "src/mapping/mapping.h"

namespace qvx {

int32_t GetAwaveType(float duration) {
    const float ms = duration * 1000.0f;
    if (ms > 2.5f && ms <= 3.5f) return 3;
    if (ms > 3.5f && ms <= 4.5f) return 2;
    if (ms > 5.5f && ms <= 6.5f) return 1;
    return 0;
}

int32_t SharpToBankIndex(const DevPara *devPara, float sharpness) {
    // WaveNum equal bins over 0..10; a value on a shared bound goes to the
    // lower bin, because once replaced by i it lies in no later bin.
    const int32_t waveNum = devPara->WaveNum;
    float x = 10.0f * sharpness;
    const float q = 10.0f / static_cast<float>(waveNum);
    for (int32_t i = 0; i < waveNum; ++i) {
        const float lower = static_cast<float>(i) * q;
        const float upper = static_cast<float>(i + 1) * q;
        if (x >= lower && x <= upper) x = static_cast<float>(i);
    }
    return TruncToInt32(x);
}

int32_t FindNearFreqIndex(int32_t WaveNum, const float *awaveFreq, float frequency) {
    if (WaveNum < 2) return 0;  // no segment to place the frequency in
    int32_t s = WaveNum - 2;
    for (int32_t i = 0; i <= WaveNum - 2; ++i) {
        if (frequency <= awaveFreq[i + 1]) {
            s = i;
            break;
        }
    }
    const float r = (frequency - awaveFreq[s]) / (awaveFreq[s + 1] - awaveFreq[s]);
    const float whole = floorf(r);
    // Exactly halfway goes to the lower entry.
    const float k = (r - whole <= 0.5f) ? whole : whole + 1.0f;
    return TruncToInt32(static_cast<double>(s) + static_cast<double>(k));
}

TransientWave SelectTransientWave(const RenderContext *ctx) {
    const DevPara *devPara = ctx->devPara;
    const RealIS *realIS = ctx->realIS;
    TransientWave w;
    if (BankMode(devPara)) {
        w.NearFreqIndex =
            ClampBankIndex(SharpToBankIndex(devPara, realIS->sharpness), devPara->WaveNum);
        w.AwaveLen = TruncToInt32(roundf(devPara->awaveLen[1][w.NearFreqIndex]));
    } else {
        w.NearFreqIndex = ClampBankIndex(
            FindNearFreqIndex(devPara->WaveNum, devPara->awaveFreq, realIS->transFreq),
            devPara->WaveNum);
        // Stretched by native/target frequency: a lower target gives a longer wave.
        // A target of 0 Hz saturates to a wave that fails the renderer's clip-length check.
        w.AwaveLen = TruncToInt32(roundf(devPara->awaveLen[*ctx->isAWave][w.NearFreqIndex] *
                                         devPara->awaveFreq[w.NearFreqIndex] / realIS->transFreq),
                                  0);
    }
    return w;
}

}  // namespace qvx
