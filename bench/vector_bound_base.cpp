// The vectorised floor with the architecture's baseline vector unit.
#define QVX_BOUND_NS base
#include "vector_bound_passes.h"

namespace qvxbench {

void BaseBound(const qvx::simd::KernelTable &kernels, const ContinuousFloorPlan &plan,
               const LmpPara &motor, float *synth, float *voltage, float *out) {
    base::Run(kernels, plan, motor, synth, voltage, out);
}

}  // namespace qvxbench
