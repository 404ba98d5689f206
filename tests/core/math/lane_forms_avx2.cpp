#include "lane_forms_avx2.h"

#define QVX_SIMD_NS exhaustive_avx2
#define QVX_SIMD_LANES 8
#include "src/core/simd/sincos_lanes.h"
#include "lane_forms_run.h"

using namespace qvx::simd::exhaustive_avx2;

void SinAvx2(const float *in, float *out, int32_t n) { RunLanes<false>(in, out, n); }

void CosAvx2(const float *in, float *out, int32_t n) { RunLanes<true>(in, out, n); }
