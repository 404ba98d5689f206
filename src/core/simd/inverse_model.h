// Inverse model of the actuator: the drive voltage that moves the mass along
// the given displacement, in place. Single precision, grouped as written.
#ifndef QVX_CORE_SIMD_INVERSE_MODEL_H
#define QVX_CORE_SIMD_INVERSE_MODEL_H

#include "src/core/simd/kernels.h"
#include "src/core/simd/lanes.h"

namespace qvx {
namespace simd {
namespace QVX_SIMD_NS {

// Samples begin .. count-1, given the two displacements behind begin as they
// were passed in (the loop overwrites samples in place, so earlier inputs
// are carried). The two samples at each end have no neighbours and become 0.
inline void InverseModelScalar(float *samples, int32_t begin, int32_t count,
                               const InverseModel &md, float older, float newer) {
    for (int32_t i = begin; i < count; ++i) {
        if (i < 2 || i >= count - 2) {
            samples[i] = 0.0f;
            continue;
        }
        const float x = samples[i];
        const float xNext = samples[i + 1];
        const float xNext2 = samples[i + 2];
        const float v = md.r * (xNext - newer);
        const float a = md.r * ((md.r * (xNext2 - x)) - (md.r * (x - older)));
        const float B = md.Bl * ((1.0f - ((md.h * x) * x)) - md.o);
        const float F = ((a * md.m) + (md.k * x)) + (md.c * v);
        samples[i] = ((md.Re * (F / B)) + (B * v)) / 1000.0f;
        older = newer;
        newer = x;
    }
}

inline void InverseModelWhole(float *samples, int32_t count, const InverseModel &md) {
    const float older = count >= 2 ? samples[0] : 0.0f;
    const float newer = count >= 2 ? samples[1] : 0.0f;
    InverseModelScalar(samples, 0, count, md, older, newer);
}

// Voltages of samples i .. i+kLanes-1 from the inputs i-2 .. i+kLanes+1, with
// the scalar expressions lane by lane.
inline VecF VoltagesAt(const float *p, const InverseModel &md) {
    const VecF older = Load(p - 2), newer = Load(p - 1), x = Load(p);
    const VecF xNext = Load(p + 1), xNext2 = Load(p + 2);
    const VecF v = md.r * (xNext - newer);
    const VecF a = md.r * ((md.r * (xNext2 - x)) - (md.r * (x - older)));
    const VecF B = md.Bl * ((1.0f - ((md.h * x) * x)) - md.o);
    const VecF F = ((a * md.m) + (md.k * x)) + (md.c * v);
    return ((md.Re * (F / B)) + (B * v)) / 1000.0f;
}

// Same operations per lane as the scalar loop. The inputs stay readable in
// place because each block's voltages are stored only after the next block
// has read the last two inputs of this one.
inline void InverseModelLanes(float *samples, int32_t count, const InverseModel &md) {
    if (count < kLanes + 4) {
        InverseModelWhole(samples, count, md);
        return;
    }
    int32_t i = 2;
    VecF held = VoltagesAt(samples + i, md);
    samples[0] = samples[1] = 0.0f;
    for (i += kLanes; count - i >= kLanes + 2; i += kLanes) {
        const VecF next = VoltagesAt(samples + i, md);
        Store(samples + i - kLanes, held);
        held = next;
    }
    const float older = samples[i - 2], newer = samples[i - 1];  // still inputs
    Store(samples + i - kLanes, held);
    InverseModelScalar(samples, i, count, md, older, newer);
}

}  // namespace QVX_SIMD_NS
}  // namespace simd
}  // namespace qvx

#endif
