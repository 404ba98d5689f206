// Intensity and sharpness to frequency, amplitude and table value, through the
// device profile. Single precision except where a step widens to double.
#include <math.h>
#include <string.h>

#include "src/core/math/elementary.h"
#include "src/core/numeric.h"
#include "src/mapping/mapping.h"

namespace qvx {

namespace {

struct Variant {
    float sharpHi, sharpLo;
    int32_t freqLo, freqHi;
    float gain, exponent;
};

Variant VariantOf(bool isContinuous, const DevPara *d) {
    if (isContinuous) {
        return {d->contSharpHi, d->contSharpLo,   d->contFreqLo,
                d->contFreqHi,  d->contIntsyGain, d->contIntsyExp};
    }
    return {d->transSharpHi, d->transSharpLo,   d->transFreqLo,
            d->transFreqHi,  d->transIntsyGain, d->transIntsyExp};
}

// LogF(ratio), from the memo when it holds the same argument.
float LogOfRatio(MappingMemo *memo, bool isContinuous, float ratio) {
    if (!memo) return math::LogF(ratio);
    uint32_t bits;
    memcpy(&bits, &ratio, sizeof bits);
    if (bits != memo->ratioBits[isContinuous]) {
        memo->ratioBits[isContinuous] = bits;
        memo->logRatio[isContinuous] = math::LogF(ratio);
    }
    return memo->logRatio[isContinuous];
}

// Geometric interpolation between the frequency bounds.
float MappedFrequency(MappingMemo *memo, bool isContinuous, int32_t freqLo, int32_t freqHi,
                      float mappedSharp) {
    const float lo = static_cast<float>(freqLo);
    const float hi = static_cast<float>(freqHi);
    return lo * math::ExpF(LogOfRatio(memo, isContinuous, hi / lo) * mappedSharp);
}

// Half up to 0.01 Hz, in double; this also absorbs last-bit errors of ExpF/LogF.
// A frequency whose hundredths do not fit an int32 (or that is not a number)
// stays as it is: no period can be built from it, which the synthesis checks.
float RoundToHundredths(float f) {
    const double scaled = static_cast<double>(f) * 100.0 + 0.5;
    if (!(scaled > -kInt32Span && scaled < kInt32Span)) return f;
    return FromHundredths(static_cast<int32_t>(scaled));
}

// 1 - cos(mappedIntsy * pi/2), evaluated as 1 - sin(q + pi/2) in double.
float AmplitudeShape(float mappedIntsy) {
    const float q = mappedIntsy * 1.5707964f;
    return math::OneMinusSinF(static_cast<double>(q) + 1.57079632679);
}

}  // namespace

float FromHundredths(int32_t hundredths) {
    // The product with 0.01 (within 2^-55.4 of 1/100 relative) lies within
    // 0.7 units in the last place of h / 100, the quotient within 0.5: the
    // two doubles are neighbours or equal, so unless the 29 bits single
    // precision drops from the product lie within 2 units of their half-way
    // point 2^28 (|h / 100| is 0 or at least 0.01: no subnormal float), both
    // round to the same float. The division decides only there.
    const double product = static_cast<double>(hundredths) * 0.01;
    uint64_t bits;
    memcpy(&bits, &product, sizeof bits);
    const uint32_t dropped = static_cast<uint32_t>(bits) & 0x1fffffffu;
    if (dropped - (0x10000000u - 2u) > 4u) return static_cast<float>(product);
    return static_cast<float>(static_cast<double>(hundredths) / 100.0);
}

MappedValues MapIntsySharp(const RenderContext *ctx, bool isContinuous, float intensity,
                           float sharpness) {
    const DevPara *devPara = ctx->devPara;
    RealIS *realIS = ctx->realIS;
    const Variant v = VariantOf(isContinuous, devPara);
    const float mappedSharp = (v.sharpHi - v.sharpLo) * fabsf(sharpness) + v.sharpLo;

    // Values are formed in locals and each field stored once: nothing reads
    // them in between, and the stores need not wait on the table reads.
    const float frequency = RoundToHundredths(
        MappedFrequency(ctx->mappingMemo, isContinuous, v.freqLo, v.freqHi, mappedSharp));
    if (isContinuous) {
        realIS->contFreq = frequency;
    } else {
        realIS->transFreq = frequency;
    }

    float gain = 0.0f;
    if (isContinuous) {
        gain = ctx->mappingMemo ? Interp1Near(QVX_BANK_SIZE, sharpGrid, devPara->contGainTable,
                                              mappedSharp, &ctx->mappingMemo->gainSegment)
                                : Interp1(QVX_BANK_SIZE, sharpGrid, devPara->contGainTable, mappedSharp);
        realIS->contGain = gain;
    } else if (BankMode(devPara)) {
        const int32_t entry =
            ClampBankIndex(SharpToBankIndex(devPara, mappedSharp), devPara->WaveNum);
        realIS->limit = devPara->limitTable[*ctx->isAWave][entry];
    } else {
        realIS->limit =
            Interp1(QVX_BANK_SIZE, sharpGrid, devPara->limitTable[*ctx->isAWave], mappedSharp);
    }

    const float sign = (intensity < 0.0f || isnan(intensity)) ? -1.0f : 1.0f;
    const float magnitude = fabsf(intensity);
    float mappedIntsy = 0.0f;
    if (static_cast<double>(magnitude) > 0.000001) {
        mappedIntsy = (v.gain * magnitude) * math::PowF(magnitude, -v.exponent);
    }

    float amplitude = 0.0f;
    if (static_cast<double>(mappedIntsy) > 0.000001) {
        const float shape = AmplitudeShape(mappedIntsy);
        amplitude = isContinuous ? (sign * gain) * shape : sign * shape;
    }
    if (isContinuous) {
        realIS->contAmp = amplitude;
    } else {
        realIS->transAmp = amplitude;
    }

    realIS->intensity = mappedIntsy * sign;
    realIS->sharpness = mappedSharp;
    return {frequency, amplitude};
}

}  // namespace qvx
