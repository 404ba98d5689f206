// The sine pass with the architecture's baseline vector unit.
#define QVX_SIMD_NS base
#define QVX_SIMD_LANES 4
#include "bench/sine_pass.h"

namespace qvxbench {

void BaseSines(const float *angles, float *sines, int32_t count) { base::Sines(angles, sines, count); }

}  // namespace qvxbench
