// The library's single-precision sine and cosine (core/math/sincosf.cpp)
// in lanes: each lane gives the bits math::SinF or math::CosF gives.
//
// The lanes follow the scalar code's common path: arguments from 2^-12 to
// 120 in magnitude are widened to double, half a vector at a time, reduced
// by the same multiple of pi/2 with the same operations, and the polynomial
// the quadrant picks is evaluated with separate roundings, then its sign
// applied (a sign change is exact, so negating the argument of the odd
// polynomial, its result or the float rounded from it is the same). Where a
// lane's result lies within the rounding margin of a boundary of single
// precision, or its argument is outside the range, the vector is recomputed
// by the scalar function, which then rebuilds the fused evaluation where
// needed: about one vector in 10^6 of the range, and the first of a fade,
// whose angle is 0.
#ifndef QVX_CORE_SIMD_SINCOS_LANES_H
#define QVX_CORE_SIMD_SINCOS_LANES_H

#if defined(__ARM_NEON)
#include <arm_neon.h>
#endif

#include "src/core/math/elementary.h"
#include "src/core/math/sincosf_data.h"
#include "src/core/simd/lanes.h"

namespace qvx {
namespace simd {
namespace QVX_SIMD_NS {

// Half a float vector's lanes as doubles fill one vector register.
constexpr int32_t kHalfLanes = kLanes / 2;
typedef float VecFHalf __attribute__((vector_size(kHalfLanes * sizeof(float))));
typedef double VecDHalf __attribute__((vector_size(kHalfLanes * sizeof(double))));
typedef int64_t VecLHalf __attribute__((vector_size(kHalfLanes * sizeof(int64_t))));
// Integer lanes that wrap on overflow.
typedef uint32_t VecU __attribute__((vector_size(kLanes * sizeof(uint32_t))));

#if QVX_SIMD_LANES == 8
inline VecFHalf LowHalf(VecF v) { return __builtin_shufflevector(v, v, 0, 1, 2, 3); }
inline VecFHalf HighHalf(VecF v) { return __builtin_shufflevector(v, v, 4, 5, 6, 7); }
inline VecF Join(VecFHalf lo, VecFHalf hi) {
    return __builtin_shufflevector(lo, hi, 0, 1, 2, 3, 4, 5, 6, 7);
}
// The even 32-bit words of a and of b, in some order.
inline VecI EvenWords(VecI a, VecI b) {
#if defined(__AVX__)
    return (VecI)_mm256_shuffle_ps((__m256)a, (__m256)b, 0x88);
#else
    return __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14);
#endif
}
#elif QVX_SIMD_LANES == 4
inline VecFHalf LowHalf(VecF v) { return __builtin_shufflevector(v, v, 0, 1); }
inline VecFHalf HighHalf(VecF v) { return __builtin_shufflevector(v, v, 2, 3); }
inline VecF Join(VecFHalf lo, VecFHalf hi) { return __builtin_shufflevector(lo, hi, 0, 1, 2, 3); }
inline VecI EvenWords(VecI a, VecI b) {
#if defined(__SSE2__)
    return (VecI)_mm_shuffle_ps((__m128)a, (__m128)b, 0x88);
#elif defined(__ARM_NEON)
    return (VecI)vuzp1q_s32((int32x4_t)a, (int32x4_t)b);
#else
    return __builtin_shufflevector(a, b, 0, 2, 4, 6);
#endif
}
#else
#error "the sine lanes take 4 or 8 floats"
#endif

// The low and high half of v as doubles, one packed conversion each (the
// generic conversion of a half vector is split into scalar ones).
inline VecDHalf WidenLow(VecF v) {
#if defined(__AVX__) && QVX_SIMD_LANES == 8
    return (VecDHalf)_mm256_cvtps_pd(_mm256_castps256_ps128((__m256)v));
#elif defined(__SSE2__) && QVX_SIMD_LANES == 4
    return (VecDHalf)_mm_cvtps_pd((__m128)v);
#elif defined(__ARM_NEON) && QVX_SIMD_LANES == 4
    return (VecDHalf)vcvt_f64_f32(vget_low_f32((float32x4_t)v));
#else
    return __builtin_convertvector(LowHalf(v), VecDHalf);
#endif
}
inline VecDHalf WidenHigh(VecF v) {
#if defined(__AVX__) && QVX_SIMD_LANES == 8
    return (VecDHalf)_mm256_cvtps_pd(_mm256_extractf128_ps((__m256)v, 1));
#elif defined(__SSE2__) && QVX_SIMD_LANES == 4
    return (VecDHalf)_mm_cvtps_pd(_mm_movehl_ps((__m128)v, (__m128)v));
#elif defined(__ARM_NEON) && QVX_SIMD_LANES == 4
    return (VecDHalf)vcvt_high_f64_f32((float32x4_t)v);
#else
    return __builtin_convertvector(HighHalf(v), VecDHalf);
#endif
}
// Both halves rounded to single precision, in lane order.
inline VecF NarrowJoin(VecDHalf lo, VecDHalf hi) {
#if defined(__AVX__) && QVX_SIMD_LANES == 8
    return (VecF)_mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps((__m256d)lo)),
                                      _mm256_cvtpd_ps((__m256d)hi), 1);
#elif defined(__SSE2__) && QVX_SIMD_LANES == 4
    return (VecF)_mm_movelh_ps(_mm_cvtpd_ps((__m128d)lo), _mm_cvtpd_ps((__m128d)hi));
#elif defined(__ARM_NEON) && QVX_SIMD_LANES == 4
    return (VecF)vcvt_high_f32_f64(vcvt_f32_f64((float64x2_t)lo), (float64x2_t)hi);
#else
    return Join(__builtin_convertvector(lo, VecFHalf), __builtin_convertvector(hi, VecFHalf));
#endif
}

// Vector constants, so that every use is one load or register, not a
// broadcast of a scalar.
#if QVX_SIMD_LANES == 8
#define QVX_SPLAT_HALF(x) {x, x, x, x}
#else
#define QVX_SPLAT_HALF(x) {x, x}
#endif
namespace sincos_constants {
using namespace math::sincosf;
constexpr VecDHalf kS1v = QVX_SPLAT_HALF(kS1), kS2v = QVX_SPLAT_HALF(kS2), kS3v = QVX_SPLAT_HALF(kS3);
constexpr VecDHalf kC0v = QVX_SPLAT_HALF(kC0), kC1v = QVX_SPLAT_HALF(kC1), kC2v = QVX_SPLAT_HALF(kC2);
constexpr VecDHalf kC3v = QVX_SPLAT_HALF(kC3), kC4v = QVX_SPLAT_HALF(kC4);
constexpr VecDHalf kScaleV = QVX_SPLAT_HALF(kHalfPiInvScaled);
constexpr VecDHalf kHalfPiHiV = QVX_SPLAT_HALF(kHalfPiHi), kHalfPiLoV = QVX_SPLAT_HALF(kHalfPiLo);
}  // namespace sincos_constants
#undef QVX_SPLAT_HALF

// Integer constants of the full width, likewise.
#if QVX_SIMD_LANES == 8
#define QVX_SPLAT_INT(x) {x, x, x, x, x, x, x, x}
#else
#define QVX_SPLAT_INT(x) {x, x, x, x}
#endif
namespace sincos_constants {
constexpr VecI kAbsMaskV = QVX_SPLAT_INT(0x7fffffff);
constexpr VecU kRangeBiasV = QVX_SPLAT_INT(0x80000000u - kTinyBits);
constexpr VecI kRangeEndV = QVX_SPLAT_INT(static_cast<int32_t>(0x80000000u + (kFastBits - kTinyBits)));
constexpr VecI kHalfQuadrantV = QVX_SPLAT_INT(0x800000);
constexpr VecI kOneV = QVX_SPLAT_INT(1);
constexpr VecU kTwoV = QVX_SPLAT_INT(2u);
constexpr VecU kMarginBiasV = QVX_SPLAT_INT(32u - 0x10000000u);
constexpr VecI kDroppedBitsV = QVX_SPLAT_INT(0x1fffffff), kTwiceMarginUnitsV = QVX_SPLAT_INT(64);
}  // namespace sincos_constants
#undef QVX_SPLAT_INT

// The bits of ifSet where mask is set, else of ifClear. The masks the
// quadrants give are all ones or zero in each 64-bit lane, except on AVX,
// whose blend reads only the lane's sign bit: there only the upper half of
// a set lane is sure to be ones.
inline VecDHalf SelectD(VecLHalf mask, VecDHalf ifSet, VecDHalf ifClear) {
#if defined(__AVX__) && QVX_SIMD_LANES == 8
    return (VecDHalf)_mm256_blendv_pd((__m256d)ifClear, (__m256d)ifSet, (__m256d)mask);
#elif defined(__ARM_NEON) && QVX_SIMD_LANES == 4
    return (VecDHalf)vbslq_f64((uint64x2_t)mask, (float64x2_t)ifSet, (float64x2_t)ifClear);
#else
    return (VecDHalf)((mask & (VecLHalf)ifSet) | (~mask & (VecLHalf)ifClear));
#endif
}

// The nearest multiple n of pi/2 to each lane's x as the scalar code finds
// it, from t = x * kHalfPiInvScaled: n in lanes, as doubles for the
// reduction, and a mask of the odd n per half (see SelectD).
struct Quadrants {
    VecI n;
    VecDHalf lo, hi;
    VecLHalf oddLo, oddHi;
};

__attribute__((always_inline)) inline Quadrants QuadrantsOf(VecDHalf tLo, VecDHalf tHi) {
    using namespace sincos_constants;
    Quadrants q;
#if defined(__AVX2__) && QVX_SIMD_LANES == 8
    // Each half in its own 128-bit register: no lane crossing on the way
    // from t to n as doubles.
    const __m128i half = _mm_set1_epi32(0x800000);
    const __m128i lo = _mm_srai_epi32(_mm_add_epi32(_mm256_cvttpd_epi32((__m256d)tLo), half), 24);
    const __m128i hi = _mm_srai_epi32(_mm_add_epi32(_mm256_cvttpd_epi32((__m256d)tHi), half), 24);
    q.n = (VecI)_mm256_set_m128i(hi, lo);
    q.lo = (VecDHalf)_mm256_cvtepi32_pd(lo);
    q.hi = (VecDHalf)_mm256_cvtepi32_pd(hi);
    q.oddLo = (VecLHalf)_mm256_cvtepi32_epi64(_mm_slli_epi32(lo, 31));
    q.oddHi = (VecLHalf)_mm256_cvtepi32_epi64(_mm_slli_epi32(hi, 31));
#elif defined(__SSE2__) && QVX_SIMD_LANES == 4
    const __m128i t = _mm_unpacklo_epi64(_mm_cvttpd_epi32((__m128d)tLo), _mm_cvttpd_epi32((__m128d)tHi));
    const __m128i n = _mm_srai_epi32(_mm_add_epi32(t, (__m128i)kHalfQuadrantV), 24);
    const __m128i odd = _mm_srai_epi32(_mm_slli_epi32(n, 31), 31);
    q.n = (VecI)n;
    q.lo = (VecDHalf)_mm_cvtepi32_pd(n);
    q.hi = (VecDHalf)_mm_cvtepi32_pd(_mm_unpackhi_epi64(n, n));
    q.oddLo = (VecLHalf)_mm_unpacklo_epi32(odd, odd);
    q.oddHi = (VecLHalf)_mm_unpackhi_epi32(odd, odd);
#elif defined(__ARM_NEON) && QVX_SIMD_LANES == 4
    // In 64-bit lanes, where the truncation lands and the doubles start:
    // the sum and shift are exact there too.
    const int64x2_t half = vdupq_n_s64(0x800000);
    const int64x2_t lo = vshrq_n_s64(vaddq_s64(vcvtq_s64_f64((float64x2_t)tLo), half), 24);
    const int64x2_t hi = vshrq_n_s64(vaddq_s64(vcvtq_s64_f64((float64x2_t)tHi), half), 24);
    q.n = (VecI)vcombine_s32(vmovn_s64(lo), vmovn_s64(hi));
    q.lo = (VecDHalf)vcvtq_f64_s64(lo);
    q.hi = (VecDHalf)vcvtq_f64_s64(hi);
    q.oddLo = (VecLHalf)vshrq_n_s64(vshlq_n_s64(lo, 63), 63);
    q.oddHi = (VecLHalf)vshrq_n_s64(vshlq_n_s64(hi, 63), 63);
#else
    for (int32_t k = 0; k < kHalfLanes; ++k) {
        const int32_t nLo = (static_cast<int32_t>(tLo[k]) + 0x800000) >> 24;
        const int32_t nHi = (static_cast<int32_t>(tHi[k]) + 0x800000) >> 24;
        q.n[k] = nLo;
        q.n[k + kHalfLanes] = nHi;
        q.lo[k] = static_cast<double>(nLo);
        q.hi[k] = static_cast<double>(nHi);
        q.oddLo[k] = -static_cast<int64_t>(nLo & 1);
        q.oddHi[k] = -static_cast<int64_t>(nHi & 1);
    }
#endif
    return q;
}

// The polynomial the quadrant takes, in the scalar code's operations and
// order, both written in one form with coefficients chosen per lane:
//   sine   (x3 s1 + r) + x7 (x2 s3 + s2),      x3 = r x2,  x7 = x3 x2
//   cosine (x4 c2 + (x2 c1 + c0)) + x6 (x2 c4 + c3),  x4 = x2 x2,  x6 = x4 x2
// with u = r or x2, t1 = u x2, t2 = t1 x2. The sine's r is x2 * 0 + r,
// which is r exactly (x2 is finite and not negative). Consecutive angles of
// a sweep change quadrant every few vectors, so a branch on whether a
// vector's lanes agree would often be mispredicted; selecting costs less.
// Sine: the cosine polynomial in odd quadrants; cosine: in even ones.
template <bool kCosine>
__attribute__((always_inline)) inline VecDHalf QuadrantPoly(VecDHalf r, VecLHalf odd) {
    using namespace sincos_constants;
    const VecDHalf x2 = r * r;
    const auto pick = [odd](VecDHalf ifCos, VecDHalf ifSin) {
        return kCosine ? SelectD(odd, ifSin, ifCos) : SelectD(odd, ifCos, ifSin);
    };
    const VecDHalf zero = {};
    const VecDHalf t1 = pick(x2, r) * x2;
    const VecDHalf t2 = t1 * x2;
    const VecDHalf lead = x2 * pick(kC1v, zero) + pick(kC0v, r);
    return (t1 * pick(kC2v, kS1v) + lead) + t2 * (x2 * pick(kC4v, kS3v) + pick(kC3v, kS2v));
}

// The sign bit where the result is negative: sine in quadrants 2 and 3,
// cosine in quadrants 1 and 2.
template <bool kCosine>
__attribute__((always_inline)) inline VecI NegativeSign(VecI n) {
    using namespace sincos_constants;
    return (VecI)(((VecU)(kCosine ? n + kOneV : n) & kTwoV) << 30);
}

// Whether the low 29 bits of every double of lo and hi, which rounding to
// single precision drops, lie more than 32 units (2^-48 of the value,
// kRoundingMargin) from the half-way pattern: then every value within the
// margin rounds alike. Offset by the margin, the near patterns are 0 to 64.
// Only the low words of the doubles hold those bits; the lanes of the mask
// are in no particular order. Rounding drops exactly 29 bits because every
// result of the range is a normal float: the smallest, at the floats
// nearest 3 pi and 3 pi / 2, are above 2^-27.
__attribute__((always_inline)) inline VecI FarFromHalfWay(VecDHalf lo, VecDHalf hi) {
    using namespace sincos_constants;
    const VecI low = EvenWords((VecI)((VecU)lo + kMarginBiasV), (VecI)((VecU)hi + kMarginBiasV));
    return (low & kDroppedBitsV) > kTwiceMarginUnitsV;
}

// Every lane by the scalar function, for the rare vector with a lane the
// lanes cannot settle; the scalar function gives the same bits in the others.
template <bool kCosine>
__attribute__((noinline, cold)) VecF SinCosEveryLane(VecF v) {
    VecF result;
    for (int32_t lane = 0; lane < kLanes; ++lane) {
        result[lane] = kCosine ? math::CosF(v[lane]) : math::SinF(v[lane]);
    }
    return result;
}

// The sines (or cosines) of kCount vectors, in place. Each vector's chain of
// dependent steps is long; taking every step for all vectors before the next
// lets the processor overlap the chains. The sign is applied to the float,
// which leaves the bits the margin test reads as they are.
template <bool kCosine, int kCount>
__attribute__((always_inline)) inline void SinCosVectors(VecF *v) {
    using namespace sincos_constants;
    VecI inRange[kCount];
    VecDHalf rLo[kCount], rHi[kCount];
    Quadrants q[kCount];
#pragma GCC unroll 8
    for (int k = 0; k < kCount; ++k) {
        // kTinyBits <= |v| < kFastBits, as one signed comparison after moving
        // kTinyBits to INT32_MIN (unsigned, so that the sum wraps). Lanes
        // outside the range are computed on 0 and replaced below.
        inRange[k] = (VecI)((VecU)(Bits(v[k]) & kAbsMaskV) + kRangeBiasV) < kRangeEndV;
        const VecF x = Bits(Bits(v[k]) & inRange[k]);
        const VecDHalf xLo = WidenLow(x), xHi = WidenHigh(x);
        q[k] = QuadrantsOf(xLo * kScaleV, xHi * kScaleV);
        rLo[k] = (xLo - q[k].lo * kHalfPiHiV) - q[k].lo * kHalfPiLoV;
        rHi[k] = (xHi - q[k].hi * kHalfPiHiV) - q[k].hi * kHalfPiLoV;
    }
    VecDHalf lo[kCount], hi[kCount];
#pragma GCC unroll 8
    for (int k = 0; k < kCount; ++k) {
        lo[k] = QuadrantPoly<kCosine>(rLo[k], q[k].oddLo);
        hi[k] = QuadrantPoly<kCosine>(rHi[k], q[k].oddHi);
    }
    VecF rounded[kCount];
    VecI settled = inRange[0];
#pragma GCC unroll 8
    for (int k = 0; k < kCount; ++k) {
        rounded[k] = NarrowJoin(lo[k], hi[k]);
        settled &= inRange[k] & FarFromHalfWay(lo[k], hi[k]);
    }
    if (__builtin_expect(!AllSet(settled), 0)) {
#pragma GCC unroll 1
        for (int k = 0; k < kCount; ++k) v[k] = SinCosEveryLane<kCosine>(v[k]);
        return;
    }
#pragma GCC unroll 8
    for (int k = 0; k < kCount; ++k) v[k] = Bits(Bits(rounded[k]) ^ NegativeSign<kCosine>(q[k].n));
}

// Inlined into the kernels' loops, so that its constants stay in registers.
template <bool kCosine>
__attribute__((always_inline)) inline VecF SinCosLanes(VecF v) {
    SinCosVectors<kCosine, 1>(&v);
    return v;
}

__attribute__((always_inline)) inline VecF SinLanes(VecF v) { return SinCosLanes<false>(v); }
__attribute__((always_inline)) inline VecF CosLanes(VecF v) { return SinCosLanes<true>(v); }

}  // namespace QVX_SIMD_NS
}  // namespace simd
}  // namespace qvx

#endif
