// Single-precision natural logarithm.
//
// Method: x = 2^k z with z in [0x1.66p-1, 0x1.66p0) exact; z falls in one of
// 16 subintervals whose point c has a tabulated 1/c and log(c), and
// log(x) = log1p(z/c - 1) + log(c) + k ln 2 with log1p from a cubic, in
// double. Error below 0.82 ULP, not correctly rounded in every case.
// Every multiply-add of the reference evaluation rounds once (fused
// multiply-adds). Here the evaluation runs with separate roundings first:
// near 1 (the subinterval with c = 1) r is exact either way, elsewhere the
// result is at least 0.02 and moves by less than 2^-45 of itself, so where
// it lies farther than 2^-42 from a rounding boundary of single precision
// its float is the reference's; otherwise the evaluation is repeated with
// every fused step rebuilt exactly by FusedMulAdd. The special cases
// return what the reference returns.
#include "src/core/math/elementary.h"
#include "src/core/math/fused_multiply_add.h"
#include "src/core/math/log_tables.h"

namespace qvx {
namespace math {

namespace {

constexpr uint32_t kOff = 0x3f330000;
constexpr double kLn2 = 0x1.62e42fefa39efp-1;
constexpr double kA0 = -0x1.00ea348b88334p-2;
constexpr double kA1 = 0x1.5575b0be00b6ap-2;
constexpr double kA2 = -0x1.ffffef20a4123p-2;

template <bool kFused>
double LogWide(uint32_t ix) {
    const uint32_t tmp = ix - kOff;
    const int i = (tmp >> 19) % 16;
    const int32_t k = static_cast<int32_t>(tmp) >> 23;
    const uint32_t iz = ix - (tmp & 0xff800000u);
    const double z = static_cast<double>(FloatOf(iz));
    const double r = MulAdd<kFused>(z, kLogfTable[i].invc, -1.0);
    const double y0 = MulAdd<kFused>(static_cast<double>(k), kLn2, kLogfTable[i].logc);
    const double r2 = r * r;
    double y = MulAdd<kFused>(r, kA1, kA2);
    y = MulAdd<kFused>(r2, kA0, y);
    return MulAdd<kFused>(r2, y, r + y0);
}

// Apart from the common path, which it rarely leaves.
__attribute__((noinline)) float LogFused(uint32_t ix) {
    return static_cast<float>(LogWide<true>(ix));
}

}  // namespace

float LogF(float x) {
    uint32_t ix = BitsOf(x);
    if (ix == 0x3f800000u) return 0.0f;
    if (ix - 0x00800000u >= 0x7f800000u - 0x00800000u) {  // below 0x1p-126, inf or NaN
        if (ix * 2 == 0) {
            volatile float zero = 0.0f;
            return -1.0f / zero;
        }
        if (ix == 0x7f800000u) return x;
        if ((ix & 0x80000000u) || ix * 2 >= 0xff000000u) return (x - x) / (x - x);
        ix = BitsOf(x * 0x1p23f);  // subnormal: normalise
        ix -= 23u << 23;
    }
    // The result, at least 2^-24 in magnitude (from x = 1 - 2^-24), is a normal float.
    const double y = LogWide<false>(ix);
    if (RoundsAlikeNormal<42>(y)) return static_cast<float>(y);
    return LogFused(ix);
}

}  // namespace math
}  // namespace qvx
