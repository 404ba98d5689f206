// Parameter mapping: curves, intensity/sharpness mapping, bank selection.
#ifndef QVX_MAPPING_MAPPING_H
#define QVX_MAPPING_MAPPING_H

#include "src/core/records.h"
#include "src/core/render_context.h"

namespace qvx {

// Index of the last point of a curve's leading run of rising times (0: unusable).
int32_t CurveLength(const float *times);
// Piecewise-linear interpolation over count >= 2 rising abscissae, extrapolating.
float Interp1(int32_t count, const float *xs, const float *ys, float x);
// The same value, with the search started at *segment (a segment found for a
// nearby x; any start gives the same result) and the segment found left there.
float Interp1Near(int32_t count, const float *xs, const float *ys, float x, int32_t *segment);

// The curves of one call with the points each one uses, counted once per call
// rather than at every evaluation: a continuous event evaluates every curve
// once per period.
struct CurveSet {
    const CvPara *cvPara;
    int32_t *intsyLast = nullptr;  // CurveLength of each intensity curve
    int32_t *sharpLast = nullptr;  // CurveLength of each sharpness curve
    // Working state: the segment each curve's last evaluation found, where
    // the next one's search starts (a sweep's times only grow).
    int32_t *intsySegment = nullptr;
    int32_t *sharpSegment = nullptr;

    explicit CurveSet(const CvPara *curves);
    ~CurveSet();
    CurveSet(const CurveSet &) = delete;
    CurveSet &operator=(const CurveSet &) = delete;
    // false: out of memory
    bool Counted() const {
        return (intsyLast || cvPara->intsyCurveNum <= 0) &&
               (sharpLast || cvPara->sharpCurveNum <= 0);
    }
};

// What the mapping carries from one evaluation to the next within a call (a
// continuous event maps its values once per period): the logarithm of each
// variant's frequency ratio with the ratio it belongs to, so that a hit
// returns the bits LogF would, and the segment of the last gain lookup.
struct MappingMemo {
    uint32_t ratioBits[2] = {0x3f800000u, 0x3f800000u};  // transient, continuous: 1.0f
    float logRatio[2] = {0.0f, 0.0f};                    // LogF(1.0f) is +0
    int32_t gainSegment = 0;
};

// Intensity and sharpness of an event at clip time t, curves applied, limited
// to -1..1: stored in *realIS and returned (a caller mapping them next need
// not read them back).
struct CurveValues {
    float intensity, sharpness;
};
CurveValues ApplyCurves(const CurveSet *curves, const HapEvent *event, RealIS *realIS, float t);

// hundredths / 100 in double, rounded to single: the frequency mapping's
// last step.
float FromHundredths(int32_t hundredths);

// Fills the transient's (transFreq, transAmp, limit from the limitTable row of
// *ctx->isAWave) or the continuous event's (contFreq, contAmp, contGain)
// fields of *ctx->realIS and replaces its intensity and sharpness by the
// mapped values. Uses and updates *ctx->mappingMemo when there is one.
// Returns the variant's frequency and amplitude as stored.
struct MappedValues {
    float frequency, amplitude;
};
MappedValues MapIntsySharp(const RenderContext *ctx, bool isContinuous, float intensity,
                           float sharpness);

int32_t GetAwaveType(float duration);
int32_t SharpToBankIndex(const DevPara *devPara, float sharpness);
int32_t FindNearFreqIndex(int32_t WaveNum, const float *awaveFreq, float frequency);

// Bank entry and wave length (samples at kBankRate) of a transient whose
// class (*ctx->isAWave) and mapping (*ctx->realIS) are set.
struct TransientWave {
    int32_t NearFreqIndex;
    int32_t AwaveLen;
};
TransientWave SelectTransientWave(const RenderContext *ctx);

// The two selections above can point outside the bank for inputs outside its
// range; every table lookup goes through this clamp to the nearest used entry.
inline int32_t ClampBankIndex(int32_t index, int32_t WaveNum) {
    if (index < 0) return 0;
    return index < WaveNum ? index : WaveNum - 1;
}

}  // namespace qvx

#endif
