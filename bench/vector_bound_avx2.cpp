// The vectorised floor with AVX2 (built with -mavx2 -mno-fma).
#define QVX_BOUND_NS avx2
#include "vector_bound_passes.h"

#if !defined(__AVX2__) || defined(__FMA__)
#error "vector_bound_avx2.cpp must be compiled with -mavx2 and without FMA"
#endif

namespace qvxbench {

void Avx2Bound(const qvx::simd::KernelTable &kernels, const ContinuousFloorPlan &plan,
               const LmpPara &motor, float *synth, float *voltage, float *out) {
    avx2::Run(kernels, plan, motor, synth, voltage, out);
}

}  // namespace qvxbench
