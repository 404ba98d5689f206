// One form's sine or cosine lanes over a span, for the form's file to
// include after core/simd/sincos_lanes.h: vectors in groups of three, as
// the sweep takes them, and one at a time for the rest, so that both ways
// meet every argument the callers pass.
#ifndef QVX_TESTS_CORE_MATH_LANE_FORMS_RUN_H
#define QVX_TESTS_CORE_MATH_LANE_FORMS_RUN_H

namespace {

template <bool kCosine>
void RunLanes(const float *in, float *out, int32_t n) {
    using namespace qvx::simd::QVX_SIMD_NS;
    constexpr int kGroup = 3;
    int32_t i = 0;
    for (; i + kGroup * kLanes <= n; i += kGroup * kLanes) {
        VecF v[kGroup];
        for (int k = 0; k < kGroup; ++k) v[k] = Load(in + i + k * kLanes);
        SinCosVectors<kCosine, kGroup>(v);
        for (int k = 0; k < kGroup; ++k) Store(out + i + k * kLanes, v[k]);
    }
    for (; i < n; i += kLanes) Store(out + i, SinCosLanes<kCosine>(Load(in + i)));
}

}  // namespace

#endif
