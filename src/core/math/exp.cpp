// Double-precision exponential.
//
// Method: x = k ln2/128 + r with k the nearest integer to x * 128/ln2
// (added to and subtracted from 1.5 * 2^52) and |r| <= ln2/256, the
// reduction in two steps with ln2/128 split in a high and a low part;
// exp(x) = 2^(k/128) (1 + tail + exp(r) - 1), 2^(k/128) and its tail from a
// 128-entry table, exp(r) - 1 from a degree-5 polynomial. Results whose
// scale leaves the exponent range are assembled in two steps, rounding
// once in the subnormal range. Error below 0.51 ULP, not correctly rounded
// in every case. Every multiply-add rounds once, as in the reference
// evaluation (fused multiply-adds), rebuilt exactly by FusedMulAdd.
#include "src/core/math/elementary.h"
#include "src/core/math/exp_data.h"
#include "src/core/math/fused_multiply_add.h"

namespace qvx {
namespace math {

namespace {

constexpr double kInvLn2N = 0x1.71547652b82fep+7;  // 128 / ln 2
constexpr double kNegLn2HiN = -0x1.62e42fefap-8;
constexpr double kNegLn2LoN = -0x1.cf79abc9e3b3ap-47;
constexpr double kShift = 0x1.8p+52;
constexpr double kC2 = 0x1.ffffffffffdbdp-2;
constexpr double kC3 = 0x1.555555555543cp-3;
constexpr double kC4 = 0x1.55555cf172b91p-5;
constexpr double kC5 = 0x1.1111167a4d017p-7;
constexpr int kTableBits = 7;
constexpr uint64_t kN = 1u << kTableBits;

uint32_t Top12(double x) { return static_cast<uint32_t>(BitsOf(x) >> 52); }

double Product(double a, double b) {
    volatile double va = a;
    return va * b;
}

// scale * (1 + tmp) where 2^(k/128) is outside the normal range.
double OutOfRange(double tmp, uint64_t sbits, uint64_t ki) {
    if ((ki & 0x80000000u) == 0) {
        // k > 0: the exponent of the scale overflowed by at most 460.
        sbits -= 1009ull << 52;
        const double scale = DoubleOf(sbits);
        return 0x1p1009 * FusedMulAdd(scale, tmp, scale);
    }
    // k < 0: round once, at the precision of the subnormal result.
    sbits += 1022ull << 52;
    const double scale = DoubleOf(sbits);
    const double scaled = scale * tmp;
    double y = scale + scaled;
    if (y < 1.0) {
        double lo = scale - y + scaled;
        const double hi = 1.0 + y;
        lo = 1.0 - hi + y + lo;
        y = (hi + lo) - 1.0;
        if (y == 0.0) y = 0.0;  // no -0
    }
    return Product(0x1p-1022, y);
}

// 2^(k/128) (1 + tail + exp(r) - 1) for 2^-54 <= |x| < 512, the scale in
// the normal range, every multiply-add rounded once (kFused) or twice.
template <bool kFused>
double MainPath(double x, uint32_t abstop) {
    double kd = MulAdd<kFused>(x, kInvLn2N, kShift);
    const uint64_t ki = BitsOf(kd);
    kd -= kShift;
    const double r = MulAdd<kFused>(kd, kNegLn2LoN, MulAdd<kFused>(kd, kNegLn2HiN, x));
    const uint64_t idx = 2 * (ki % kN);
    const uint64_t top = ki << (52 - kTableBits);
    const double tail = DoubleOf(exp_data::kTable[idx]);
    const uint64_t sbits = exp_data::kTable[idx + 1] + top;
    const double r2 = r * r;
    const double tmp = MulAdd<kFused>(r2 * r2, MulAdd<kFused>(r, kC5, kC4),
                                      MulAdd<kFused>(MulAdd<kFused>(r, kC3, kC2), r2, r + tail));
    if (abstop == 0) return OutOfRange(tmp, sbits, ki);
    const double scale = DoubleOf(sbits);
    return MulAdd<kFused>(scale, tmp, scale);
}

}  // namespace

double Exp(double x) {
    uint32_t abstop = Top12(x) & 0x7ff;
    if (abstop - Top12(0x1p-54) >= Top12(512.0) - Top12(0x1p-54)) {
        if (abstop - Top12(0x1p-54) >= 0x80000000u) return 1.0 + x;  // |x| < 2^-54
        if (abstop >= Top12(1024.0)) {
            if (BitsOf(x) == BitsOf(-__builtin_inf())) return 0.0;
            if (abstop >= Top12(__builtin_inf())) return 1.0 + x;
            return (BitsOf(x) >> 63) ? Product(0x1p-767, 0x1p-767) : Product(0x1p769, 0x1p769);
        }
        abstop = 0;  // large |x|: assembled by OutOfRange
    }
    return MainPath<true>(x, abstop);
}

// For 2^-54 <= |x| < 1 the evaluation with separate roundings lies within
// 2^-50 |exp x| of the fused one: |k| <= 185, so k ln2hi and the other
// products round off below 2^-53 in absolute terms, which moves r and so
// the result relatively by as much; the polynomial's and the last step's
// extra roundings add below 2^-52; where rounding x 128/ln2 twice picks the
// neighbouring k, both evaluations are still within their 0.51 ULP of
// exp x. With the margin 2^-44 |y| the single-precision rounding of the
// unfused result is the fused one's wherever the test passes; elsewhere,
// and for every other argument, the fused evaluation decides.
float ExpToSingle(double x) {
    const uint32_t abstop = Top12(x) & 0x7ff;
    if (abstop - Top12(0x1p-54) < Top12(1.0) - Top12(0x1p-54)) {
        const double y = MainPath<false>(x, abstop);
        if (RoundsAlikeRelative(y, 0x1p-44)) return static_cast<float>(y);
    }
    return static_cast<float>(Exp(x));
}

}  // namespace math
}  // namespace qvx
