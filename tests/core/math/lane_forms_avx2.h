// The 8-lane form of the sine and cosine (lane_forms_avx2.cpp, compiled
// -mavx2 -mno-fma like the library's AVX2 kernels).
#ifndef QVX_TESTS_CORE_MATH_LANE_FORMS_AVX2_H
#define QVX_TESTS_CORE_MATH_LANE_FORMS_AVX2_H

#include <stdint.h>

#if defined(__x86_64__)
void SinAvx2(const float *in, float *out, int32_t n);
void CosAvx2(const float *in, float *out, int32_t n);
#endif

#endif
