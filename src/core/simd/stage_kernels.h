// The kernel tables of one build form (QVX_SIMD_NS, QVX_SIMD_LANES): the
// scalar definitions, and the lane-parallel kernels beside them.
#ifndef QVX_CORE_SIMD_STAGE_KERNELS_H
#define QVX_CORE_SIMD_STAGE_KERNELS_H

#include "src/core/simd/fade.h"
#include "src/core/simd/finite.h"
#include "src/core/simd/inverse_model.h"
#include "src/core/simd/kernels.h"
#include "src/core/simd/mix.h"
#include "src/core/simd/peak_divide.h"
#include "src/core/simd/scale.h"
#include "src/core/simd/sweep.h"

namespace qvx {
namespace simd {
namespace QVX_SIMD_NS {

// Fills a KernelTable by position, so entries must follow its field order; the two mix entries
// share a signature, and swapping them would still compile. Capture-free lambdas convert to plain
// function pointers and adapt loops that take an extra argument, here 0, while kernels whose
// signature already fits are stored by address.
constexpr KernelTable ScalarTable() {
    return {
        Target::kScalar,
        "scalar",
        [](const float *source, float *dest, int32_t count) {
            AddIntoScalar(source, dest, 0, count);
        },
        [](const float *source, float *dest, int32_t count, uint32_t destCount, float step) {
            // Without the end test: ReSampleMix needs every position inside the source, so at step
            // 3 with destCount 100 the last is 297 and count must exceed it.
            MixScalar<false>(source, dest, count, 0, destCount, step);
        },
        [](const float *source, float *dest, int32_t count, uint32_t destCount, float step) {
            // Holds the last source sample for positions past the end.
            MixScalar<true>(source, dest, count, 0, destCount, step);
        },
        &MixInsidePeakScalar,
        &InverseModelWhole,
        [](const float *samples, int32_t count) { return PeakScalar(samples, count); },
        &DivideScalar,
        &AllFiniteScalar,
        [](float *samples, int32_t count, float factor) { ScaleScalar(samples, 0, count, factor); },
        &FadeInWhole,
        &FadeOutWhole,
        &SweepPeriodWhole,
    };
}

// Target and name come from the caller because the same source is built once per lane width.
constexpr KernelTable LanesTable(Target target, const char *name) {
    return {
        target,
        name,
        &AddIntoLanes,
        &MixLanes<false>,
        &MixLanes<true>,
        &MixInsidePeakLanes,
        &InverseModelLanes,
        &PeakLanes,
        &DivideLanes,
        &AllFiniteLanes,
        &ScaleLanes,
        &FadeInLanes,
        &FadeOutLanes,
        &SweepPeriodLanes,
    };
}

}  // namespace QVX_SIMD_NS
}  // namespace simd
}  // namespace qvx

#endif
