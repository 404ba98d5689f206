// Per-sample kernels of the rendering path, each in a scalar form, which
// defines the result, and in lane-parallel forms for the CPU's vector units.
// Every lane performs the scalar form's IEEE operations in the same order,
// without fused multiply-adds, so all forms give the same bits; the stage
// functions call whichever form suits the CPU.
#ifndef QVX_CORE_SIMD_KERNELS_H
#define QVX_CORE_SIMD_KERNELS_H

#include <stdint.h>

namespace qvx {

// Coefficients of the actuator's inverse model, as the drive stage forms them.
struct InverseModel {
    float m, k, c, r, h, o;
    float Re, Bl;
};

// One period of a sine sweep: amplitude prevAmp + dAmp * r and frequency
// prevFreq + halfDFreq * r (integrated) at the fraction r of the period.
struct PeriodRamp {
    float w;  // radians per sample per Hz
    float prevFreq, halfDFreq;
    float prevAmp, dAmp;
    float phase;
};

namespace simd {

enum class Target {
    kScalar,  // the definition, one sample at a time
    kSse2,    // x86_64 baseline, 4 lanes
    kAvx2,    // x86_64 with AVX2 (never FMA), 8 lanes
    kNeon,    // arm64, 4 lanes
};

struct KernelTable {
    Target target;
    const char *name;
    // dest[i] += source[i] for i < count.
    void (*addInto)(const float *source, float *dest, int32_t count);
    // Linear interpolation of source at i * step, added into dest[i] for
    // i < destCount; the first form needs every position inside the source,
    // the second holds the last sample for one that is not.
    void (*mixInside)(const float *source, float *dest, int32_t count, uint32_t destCount,
                      float step);
    void (*mixHoldingEnd)(const float *source, float *dest, int32_t count, uint32_t destCount,
                          float step);
    // mixInside, then the peak magnitude of dest[0 .. destCount) as
    // peakMagnitude gives it, measured while mixing (destCount below 2^31).
    float (*mixInsidePeak)(const float *source, float *dest, int32_t count, uint32_t destCount,
                           float step);
    // Drive voltage of the displacement in place; the two samples at each end become 0.
    void (*inverseModel)(float *samples, int32_t count, const InverseModel &model);
    // Largest magnitude, 0 for none; a NaN never replaces the peak.
    float (*peakMagnitude)(const float *samples, int32_t count);
    // samples[i] /= divisor; returns whether every quotient is finite.
    bool (*divideAll)(float *samples, int32_t count, float divisor);
    bool (*allFinite)(const float *samples, int32_t count);
    // samples[i] *= factor.
    void (*scaleAll)(float *samples, int32_t count, float factor);
    // Raised-cosine ramps with the angle step d over the first fadeLen
    // samples and over the last fadeLen of len.
    void (*fadeIn)(float *buf, int32_t fadeLen, float d);
    void (*fadeOut)(float *buf, int32_t len, int32_t fadeLen, float d);
    // periodLen samples of one sweep period into dst.
    void (*sweepPeriod)(float *dst, int32_t periodLen, const PeriodRamp &ramp);
};

// The forced form if a test or benchmark set one, else the widest form this
// CPU runs. The library itself never forces one and reads no setting.
const KernelTable &Kernels();

// Null where this build or this CPU lacks the form.
const KernelTable *KernelsFor(Target target);

// Hooks for tests and benchmarks: false (and nothing changed) when the form
// is not available here.
bool ForceTarget(Target target);
void ClearForcedTarget();

const char *TargetName(Target target);
// False for a name that is no target.
bool TargetNamed(const char *name, Target *target);

}  // namespace simd
}  // namespace qvx

#endif
