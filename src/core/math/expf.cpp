// Single-precision exponential.
//
// Method: in double, x * 32/ln2 = k + r with k the nearest integer (found by
// adding and subtracting 1.5 * 2^52) and |r| <= 1/2; exp(x) = 2^(k/32) *
// 2^(r/32), the first factor from a 32-entry table with the exponent added
// in, the second from a cubic in r. Error below 0.502 ULP, not correctly
// rounded in every case. Every multiply-add of the reference evaluation
// rounds once (fused multiply-adds). Here the evaluation runs with separate
// roundings first; that moves r by at most 2^-40 and the result by less than
// 2^-46 of itself, so unless r lies near +-1/2 (where k could differ) or the
// result near a rounding boundary of single precision (margin 2^-44), its
// float is the reference's; otherwise the evaluation is repeated with every
// fused step rebuilt exactly by FusedMulAdd. The special cases return what
// the reference returns.
#include "src/core/math/elementary.h"
#include "src/core/math/exp2f_data.h"
#include "src/core/math/fused_multiply_add.h"

namespace qvx {
namespace math {

namespace {

constexpr double kInvLn2N = 0x1.71547652b82fep+5;  // 32 / ln 2
constexpr double kShift = 0x1.8p+52;
constexpr double kC0 = 0x1.c6af84b912394p-20;
constexpr double kC1 = 0x1.ebfce50fac4f3p-13;
constexpr double kC2 = 0x1.62e42ff0c52d6p-6;

// Results that leave the range, formed as a product so that they round as
// the reference's do: overflow to inf, underflow to 0 or the least subnormal.
// The result in double, with r.
template <bool kFused>
double ExpWide(float x, double *rOut) {
    const double xd = static_cast<double>(x);
    double kd = MulAdd<kFused>(xd, kInvLn2N, kShift);
    const uint64_t ki = BitsOf(kd);
    kd -= kShift;
    const double r = MulAdd<kFused>(kInvLn2N, xd, -kd);
    const uint64_t t = exp2f::kTable[ki % exp2f::kTableSize] + (ki << (52 - exp2f::kTableBits));
    const double s = DoubleOf(t);
    const double z = MulAdd<kFused>(r, kC0, kC1);
    const double r2 = r * r;
    double y = MulAdd<kFused>(r, kC2, 1.0);
    y = MulAdd<kFused>(z, r2, y);
    *rOut = r;
    return y * s;
}

// Apart from the common path, which it rarely leaves.
__attribute__((noinline)) float ExpFused(float x) {
    double r;
    return static_cast<float>(ExpWide<true>(x, &r));
}

float Overflow() {
    volatile float big = 0x1p97f;
    return big * big;
}
float Underflow(float tiny) {
    volatile float t = tiny;
    return t * t;
}

}  // namespace

float ExpF(float x) {
    const uint32_t bits = BitsOf(x);
    const uint32_t abstop = (bits >> 20) & 0x7ff;
    if (abstop >= 0x42b) {  // |x| >= 88, inf or NaN
        if (bits == 0xff800000u) return 0.0f;
        if (abstop >= 0x7f8) return x + x;
        if (x > 0x1.62e42ep6f) return Overflow();     // above log(0x1p128)
        if (x < -0x1.9fe368p6f) return Underflow(0x1p-95f);   // below log(0x1p-150)
        if (x < -0x1.9d1d9ep6f) return Underflow(0x1.4p-75f);  // below log(0x1p-149)
    }
    double r;
    const double y = ExpWide<false>(x, &r);
    // Above -87 the result, e^-87 or more, is a normal float.
    const bool alike = x > -87.0f ? RoundsAlikeNormal<44>(y) : RoundsAlikeRelative(y, 0x1p-44);
    if (Abs(r) < 0.5 - 0x1p-30 && alike) return static_cast<float>(y);
    return ExpFused(x);
}

}  // namespace math
}  // namespace qvx
