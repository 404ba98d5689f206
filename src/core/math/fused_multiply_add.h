// a * b + c rounded once, from operations that each round as IEEE 754
// specifies. The library's elementary functions reproduce evaluations
// written with fused multiply-adds, but the library itself never emits a
// fused instruction (the build forbids contraction, and the kernels must give
// the same bits on every CPU), so the single rounding is rebuilt here:
//
// - the product is split exactly into hi + lo (Veltkamp's split, Dekker's
//   product): hi = RN(a * b) and lo the exact remainder;
// - c + hi is split exactly into th + tl (Knuth's two-sum);
// - tl + lo is rounded to odd, which keeps a sticky bit of everything below
//   it, so that the final th + v rounds exactly like the unrounded sum
//   (Boldo and Melquiond, "Emulation of FMA and correctly rounded sums:
//   proved algorithms using rounding to odd", IEEE TC 57(4), 2008).
//
// Valid for finite operands whose product and partial results neither
// overflow nor fall below the normal range (|a * b| above 2^-969 or zero),
// which every caller's operands satisfy: they are polynomial terms and
// reductions of bounded arguments.
#ifndef QVX_CORE_MATH_FUSED_MULTIPLY_ADD_H
#define QVX_CORE_MATH_FUSED_MULTIPLY_ADD_H

#include <stdint.h>
#include <string.h>

namespace qvx {
namespace math {

inline uint64_t BitsOf(double x) {
    uint64_t u;
    memcpy(&u, &x, sizeof u);
    return u;
}
inline double DoubleOf(uint64_t u) {
    double x;
    memcpy(&x, &u, sizeof x);
    return x;
}
inline uint32_t BitsOf(float x) {
    uint32_t u;
    memcpy(&u, &x, sizeof u);
    return u;
}
inline float FloatOf(uint32_t u) {
    float x;
    memcpy(&x, &u, sizeof x);
    return x;
}

// hi + lo == a * b exactly, hi = RN(a * b).
inline void ExactProduct(double a, double b, double *hi, double *lo) {
    constexpr double kSplitter = 134217729.0;  // 2^27 + 1
    const double p = a * b;
    const double ta = kSplitter * a;
    const double aHi = ta - (ta - a);
    const double aLo = a - aHi;
    const double tb = kSplitter * b;
    const double bHi = tb - (tb - b);
    const double bLo = b - bHi;
    *hi = p;
    *lo = ((aHi * bHi - p) + aHi * bLo + aLo * bHi) + aLo * bLo;
}

// s + e == a + b exactly, s = RN(a + b).
inline void ExactSum(double a, double b, double *s, double *e) {
    const double sum = a + b;
    const double bVirtual = sum - a;
    const double aVirtual = sum - bVirtual;
    *s = sum;
    *e = (a - aVirtual) + (b - bVirtual);
}

// a + b rounded to odd: truncated toward zero, with the last bit set when
// the sum was inexact.
inline double SumRoundedToOdd(double a, double b) {
    double s, e;
    ExactSum(a, b, &s, &e);
    if (e == 0.0) return s;
    uint64_t bits = BitsOf(s);
    if ((bits & 1u) == 0) {
        // An even RN(a + b) is not the odd neighbour: step toward the exact sum.
        bits = ((e > 0.0) == (s > 0.0)) ? bits + 1 : bits - 1;
    }
    return DoubleOf(bits);
}

inline double FusedMulAdd(double a, double b, double c) {
    double hi, lo, th, tl;
    ExactProduct(a, b, &hi, &lo);
    ExactSum(c, hi, &th, &tl);
    return th + SumRoundedToOdd(tl, lo);
}

// a * b + c rounded once (kFused) or twice. The functions evaluate with
// separate roundings first, which is several times faster, and repeat the
// evaluation fused only where that result could round differently.
template <bool kFused>
inline double MulAdd(double a, double b, double c) {
    return kFused ? FusedMulAdd(a, b, c) : a * b + c;
}

// c - a * b, likewise.
template <bool kFused>
inline double NegMulAdd(double a, double b, double c) {
    return kFused ? FusedMulAdd(-a, b, c) : c - a * b;
}

inline double Abs(double x) { return DoubleOf(BitsOf(x) & 0x7fffffffffffffffull); }

// Whether every value within `margin` of y rounds to the same float as y.
inline bool RoundsAlike(double y, double margin) {
    return static_cast<float>(y - margin) == static_cast<float>(y + margin);
}

// The same for a margin relative to |y|.
inline bool RoundsAlikeRelative(double y, double relativeMargin) {
    return RoundsAlike(y, Abs(y) * relativeMargin);
}

// The same for the margin 2^-kMarginExponent |y|, read from y's bits, for y
// whose float is not subnormal. The margin is below 2^(53 - kMarginExponent)
// units in the last place of y, and the only rounding boundaries of single
// precision within it can be the half-way points of y's binade, where the 29
// bits that single precision drops read 2^28 (the binade's ends are floats;
// an overflowing y lies at or beyond the half-way point above the largest
// float). Farther than that many units from 2^28, every value within the
// margin rounds like y.
template <int kMarginExponent>
inline bool RoundsAlikeNormal(double y) {
    static_assert(kMarginExponent > 30 && kMarginExponent < 53, "margin below 2^-30, above 1 unit");
    constexpr uint32_t kUnits = 1u << (53 - kMarginExponent);
    const uint32_t dropped = static_cast<uint32_t>(BitsOf(y)) & 0x1fffffffu;
    return dropped - (0x10000000u - kUnits) > 2 * kUnits;
}

}  // namespace math
}  // namespace qvx

#endif
