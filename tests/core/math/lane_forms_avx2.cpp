#include "lane_forms_avx2.h"

#define QVX_SIMD_NS exhaustive_avx2
#define QVX_SIMD_LANES 8
#include "core/simd/sincos_lanes.h"

using namespace qvx::simd::exhaustive_avx2;

void SinAvx2(const float *in, float *out, int32_t n) {
    for (int32_t i = 0; i < n; i += kLanes) Store(out + i, SinLanes(Load(in + i)));
}

void CosAvx2(const float *in, float *out, int32_t n) {
    for (int32_t i = 0; i < n; i += kLanes) Store(out + i, CosLanes(Load(in + i)));
}
