/*
 * Lists the vectorised floors that can run here, each with its kernel form; on other architectures
 * the list stays empty.
 */
#include "vector_bound.h"

namespace qvxbench {

using qvx::simd::KernelTable;
using qvx::simd::Target;

void BaseBound(const KernelTable &, const ContinuousFloorPlan &, const LmpPara &, float *, float *,
               float *);
#if defined(__x86_64__)
void Avx2Bound(const KernelTable &, const ContinuousFloorPlan &, const LmpPara &, float *, float *,
               float *);
#endif

std::vector<VectorBound> VectorBounds() {
    std::vector<VectorBound> bounds;
#if defined(__x86_64__)
    bounds.push_back({Target::kSse2, &BaseBound});
    // SSE2 belongs to every x86_64 CPU, but AVX2 has to be asked for before its floor is offered.
    if (qvx::simd::KernelsFor(Target::kAvx2)) bounds.push_back({Target::kAvx2, &Avx2Bound});
#elif defined(__aarch64__)
    bounds.push_back({Target::kNeon, &BaseBound});
#endif
    return bounds;
}

}  // namespace qvxbench
