// Single-precision power x^y.
//
// Method: log2(x) in double as in the logarithm (16-entry table of 1/c and
// log2(c), a degree-5 polynomial for log1p(z/c - 1)/ln 2), times y, then
// 2^(y log2 x) as in the exponential (32-entry table of 2^(i/32), a cubic),
// with the sign of a negative x and an odd integer y carried in the
// exponent bits. Error below 0.82 ULP, not correctly rounded in every case.
// Every multiply-add of the reference evaluation rounds once (fused
// multiply-adds). Here the evaluation runs with separate roundings first:
// log2 x moves by less than 2^-47 of itself, y log2 x (kept below 124 for
// this path) by less than 2^-40, the result by less than 2^-40 of itself.
// Unless the exponential's r lies near +-1/64 (where its k could differ)
// or the result within 2^-37 of itself from a rounding boundary of single
// precision, its float is the reference's; otherwise the evaluation is
// repeated with every fused step rebuilt exactly by FusedMulAdd. Zeros,
// infinities, NaN and negative bases return what the reference returns.
#include "src/core/math/elementary.h"
#include "src/core/math/exp2f_data.h"
#include "src/core/math/fused_multiply_add.h"
#include "src/core/math/log_tables.h"

namespace qvx {
namespace math {

namespace {

constexpr uint32_t kOff = 0x3f330000;
constexpr double kA[5] = {0x1.27616c9496e0bp-2, -0x1.71969a075c67ap-2, 0x1.ec70a6ca7baddp-2,
                          -0x1.7154748bef6c8p-1, 0x1.71547652ab82bp+0};
constexpr double kShiftScaled = 0x1.8p+47;  // 1.5 * 2^52 / 32
constexpr double kC[3] = {0x1.c6af84b912394p-5, 0x1.ebfce50fac4f3p-3, 0x1.62e42ff0c52d6p-1};
constexpr uint32_t kSignBias = 1u << (exp2f::kTableBits + 11);

template <bool kFused>
double Log2(uint32_t ix) {
    const uint32_t tmp = ix - kOff;
    const int i = (tmp >> 19) % 16;
    const uint32_t top = tmp & 0xff800000u;
    const uint32_t iz = ix - top;
    const int32_t k = static_cast<int32_t>(top) >> 23;
    const double z = static_cast<double>(FloatOf(iz));
    const double r = MulAdd<kFused>(z, kLog2fTable[i].invc, -1.0);
    const double y0 = kLog2fTable[i].logc + static_cast<double>(k);
    const double r2 = r * r;
    double y = MulAdd<kFused>(r, kA[0], kA[1]);
    const double p = MulAdd<kFused>(r, kA[2], kA[3]);
    const double r4 = r2 * r2;
    double q = MulAdd<kFused>(r, kA[4], y0);
    q = MulAdd<kFused>(r2, p, q);
    y = MulAdd<kFused>(r4, y, q);
    return y;
}

template <bool kFused>
double Exp2(double xd, uint32_t signBias, double *rOut) {
    double kd = xd + kShiftScaled;  // rounded to double: k / 32 to the nearest
    const uint64_t ki = BitsOf(kd);
    kd -= kShiftScaled;
    const double r = xd - kd;
    uint64_t t = exp2f::kTable[ki % exp2f::kTableSize];
    t += (ki + signBias) << (52 - exp2f::kTableBits);
    const double s = DoubleOf(t);
    const double z = MulAdd<kFused>(r, kC[0], kC[1]);
    const double r2 = r * r;
    double y = MulAdd<kFused>(r, kC[2], 1.0);
    y = MulAdd<kFused>(z, r2, y);
    *rOut = r;
    return y * s;
}

// 0: not an integer, 1: odd integer, 2: even integer.
int IntegerKind(uint32_t iy) {
    const int e = (iy >> 23) & 0xff;
    if (e < 0x7f) return 0;
    if (e > 0x7f + 23) return 2;
    if (iy & ((1u << (0x7f + 23 - e)) - 1)) return 0;
    if (iy & (1u << (0x7f + 23 - e))) return 1;
    return 2;
}

bool ZeroInfNaN(uint32_t i) { return 2 * i - 1 >= 2u * 0x7f800000u - 1; }

bool Signaling(float x) {
    return ((BitsOf(x) ^ 0x00400000u) & 0x7fffffffu) > 0x7fc00000u;
}

// x + y where one of them is NaN: the NaN of the first operand that is one,
// quieted, as the reference's addition returns it on x86_64 (the compiler
// may swap the operands of a plain sum).
float NaNSum(float x, float y) { return x != x ? x + x : y + y; }

float SignedProduct(bool negative, float magnitude) {
    volatile float m = magnitude;
    const float first = negative ? -m : m;
    return first * m;
}

// The reference's evaluation from the normalised bits of |x| on, apart from
// the common path, which rarely takes it.
__attribute__((noinline)) float Fused(uint32_t ix, float y, uint32_t signBias) {
    const double logx = Log2<true>(ix);
    const double ylogx = static_cast<double>(y) * logx;
    if (((BitsOf(ylogx) >> 47) & 0xffff) >= BitsOf(126.0) >> 47) {
        // |y log2 x| >= 126 or so: the result may leave the range.
        if (ylogx > 0x1.fffffffd1d571p+6) return SignedProduct(signBias != 0, 0x1p97f);
        if (ylogx <= -150.0) return SignedProduct(signBias != 0, 0x1p-95f);
        if (ylogx < -149.0) return SignedProduct(signBias != 0, 0x1.4p-75f);
    }
    double r;
    return static_cast<float>(Exp2<true>(ylogx, signBias, &r));
}

}  // namespace

float PowF(float x, float y) {
    uint32_t signBias = 0;
    uint32_t ix = BitsOf(x);
    const uint32_t iy = BitsOf(y);
    if (ix - 0x00800000u >= 0x7f800000u - 0x00800000u || ZeroInfNaN(iy)) {
        // x below 0x1p-126, inf or NaN; or y zero, inf or NaN.
        if (ZeroInfNaN(iy)) {
            if (2 * iy == 0) return Signaling(x) ? NaNSum(x, y) : 1.0f;
            if (ix == 0x3f800000u) return Signaling(y) ? NaNSum(x, y) : 1.0f;
            if (2 * ix > 2u * 0x7f800000u || 2 * iy > 2u * 0x7f800000u) return NaNSum(x, y);
            if (2 * ix == 2 * 0x3f800000u) return 1.0f;
            if ((2 * ix < 2 * 0x3f800000u) == !(iy & 0x80000000u)) return 0.0f;
            return y * y;
        }
        if (ZeroInfNaN(ix)) {
            float x2 = x * x;
            if ((ix & 0x80000000u) && IntegerKind(iy) == 1) x2 = -x2;
            if (iy & 0x80000000u) {
                volatile float one = 1.0f;
                return one / x2;
            }
            return x2;
        }
        // x and y are finite and not zero.
        if (ix & 0x80000000u) {
            const int kind = IntegerKind(iy);
            if (kind == 0) return (x - x) / (x - x);
            if (kind == 1) signBias = kSignBias;
            ix &= 0x7fffffffu;
        }
        if (ix < 0x00800000u) {  // subnormal x: normalise
            ix = BitsOf(x * 0x1p23f);
            ix &= 0x7fffffffu;
            ix -= 23u << 23;
        }
    }
    const double logx = Log2<false>(ix);
    const double ylogx = static_cast<double>(y) * logx;
    // Below 124 in magnitude the fused y log2 x is below 126 as well, and the
    // result, between 2^-124 and 2^124, a normal float.
    if (((BitsOf(ylogx) >> 47) & 0xffff) < BitsOf(124.0) >> 47) {
        double r;
        const double result = Exp2<false>(ylogx, signBias, &r);
        if (Abs(r) < 1.0 / 64 - 0x1p-36 && RoundsAlikeNormal<37>(result)) {
            return static_cast<float>(result);
        }
    }
    return Fused(ix, y, signBias);
}

}  // namespace math
}  // namespace qvx
