// The sine pass with AVX2 (built with -mavx2 -mno-fma, as the library's form).
#define QVX_SIMD_NS avx2
#define QVX_SIMD_LANES 8
#include "bench/sine_pass.h"

#if !defined(__AVX2__) || defined(__FMA__)
#error "sine_pass_avx2.cpp must be compiled with -mavx2 and without FMA"
#endif

namespace qvxbench {

void Avx2Sines(const float *angles, float *sines, int32_t count) { avx2::Sines(angles, sines, count); }

}  // namespace qvxbench
