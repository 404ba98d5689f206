// The library's single-precision sine and cosine (core/math/sincosf.cpp)
// in lanes: each lane gives the bits math::SinF or math::CosF gives.
//
// The lanes follow the scalar code's common path: arguments from 2^-12 to
// 120 in magnitude are widened to double, reduced by the nearest multiple
// of pi/2 with the same operations, and both polynomials are evaluated with
// separate roundings, the quadrant choosing one and its sign (a sign change
// is exact, so negating the argument of the odd polynomial or its result is
// the same). Where that result lies within the rounding margin of a
// boundary of single precision, or the argument is outside the range, the
// lane is recomputed by the scalar function, which then rebuilds the fused
// evaluation: about one lane in 10^7 on sweeps.
#ifndef QVX_CORE_SIMD_SINCOS_LANES_H
#define QVX_CORE_SIMD_SINCOS_LANES_H

#include "core/math/elementary.h"
#include "core/math/sincosf_data.h"
#include "core/simd/lanes.h"

namespace qvx {
namespace simd {
namespace QVX_SIMD_NS {

typedef double VecD __attribute__((vector_size(kLanes * sizeof(double))));
typedef int64_t VecL __attribute__((vector_size(kLanes * sizeof(int64_t))));

template <bool kCosine>
inline VecF SinCosLanes(VecF v) {
    using namespace math::sincosf;
    const VecI abs = Bits(v) & 0x7fffffff;
    const VecI inRange = (abs >= static_cast<int32_t>(kTinyBits)) &
                         (abs < static_cast<int32_t>(kFastBits));
    // Lanes outside the range are computed on 0 and replaced below.
    const VecD x = __builtin_convertvector(Select(inRange, v, Splat(0.0f)), VecD);
    const VecI n = (__builtin_convertvector(x * kHalfPiInvScaled, VecI) + 0x800000) >> 24;
    const VecD nd = __builtin_convertvector(n, VecD);
    const VecD r = (x - nd * kHalfPiHi) - nd * kHalfPiLo;
    const VecD x2 = r * r;

    const VecD x3 = r * x2;
    const VecD s1 = x2 * kS3 + kS2;
    const VecD x7 = x3 * x2;
    const VecD sinPoly = (x3 * kS1 + r) + x7 * s1;

    const VecD x4 = x2 * x2;
    const VecD c2 = x2 * kC4 + kC3;
    const VecD c1 = x2 * kC1 + kC0;
    const VecD x6 = x4 * x2;
    const VecD cosPoly = (x4 * kC2 + c1) + x6 * c2;

    const VecI k = n & 3;
    const VecI useCos = kCosine ? (n & 1) == 0 : (n & 1) != 0;
    const VecI negate = Select(useCos, (k & 2) != 0, (k == 1) | (k == 2));
    const VecL useCosWide = __builtin_convertvector(useCos, VecL);
    const VecD poly = (VecD)((useCosWide & (VecL)cosPoly) | (~useCosWide & (VecL)sinPoly));
    // -1 or 0 becomes -1.0 or 1.0.
    const VecD y = poly * (__builtin_convertvector(negate, VecD) * 2.0 + 1.0);

    const VecD margin = (VecD)((VecL)y & 0x7fffffffffffffff) * kRoundingMargin;
    const VecF below = __builtin_convertvector(y - margin, VecF);
    const VecF above = __builtin_convertvector(y + margin, VecF);
    VecF result = __builtin_convertvector(y, VecF);
    const VecI settled = inRange & (below == above);
    if (!AllSet(settled)) {
        for (int32_t lane = 0; lane < kLanes; ++lane) {
            if (!settled[lane]) result[lane] = kCosine ? math::CosF(v[lane]) : math::SinF(v[lane]);
        }
    }
    return result;
}

inline VecF SinLanes(VecF v) { return SinCosLanes<false>(v); }
inline VecF CosLanes(VecF v) { return SinCosLanes<true>(v); }

}  // namespace QVX_SIMD_NS
}  // namespace simd
}  // namespace qvx

#endif
