// Single-precision sine and cosine.
//
// Method: the argument widens to double. Below 0.75 in magnitude it is used
// as it is; below 120 it is reduced by the nearest multiple n of pi/2
// (r = x - n pi/2, one rounding); beyond, by a 96-bit fixed-point product
// with 4/pi. Sine or cosine of r (|r| <= pi/4) comes from a degree-7 odd or
// degree-8 even polynomial in double, the quadrant picks which and its sign,
// and the double rounds once to single. Error below 0.56 ULP; the results
// are not correctly rounded in every case (a few inputs in 10^7 round the
// other way), and they are the reference library's, whose polynomial steps
// are fused multiply-adds: here the polynomial runs with separate roundings
// first, and only where that result lies too close to a rounding boundary
// of single precision for the difference to be ruled out (about one input
// in 10^7) again with every fused step rebuilt exactly.
#include "src/core/math/elementary.h"
#include "src/core/math/fused_multiply_add.h"
#include "src/core/math/sincosf_data.h"

namespace qvx {
namespace math {

namespace {

using namespace sincosf;

inline double MulAdd(bool fused, double a, double b, double c) {
    return fused ? FusedMulAdd(a, b, c) : a * b + c;
}

double SinPoly(bool fused, double x, double x2) {
    const double x3 = x * x2;
    const double s1 = MulAdd(fused, x2, kS3, kS2);
    const double x7 = x3 * x2;
    const double s = MulAdd(fused, x3, kS1, x);
    return MulAdd(fused, x7, s1, s);
}

double CosPoly(bool fused, double x2) {
    const double x4 = x2 * x2;
    const double c2 = MulAdd(fused, x2, kC4, kC3);
    const double c1 = MulAdd(fused, x2, kC1, kC0);
    const double x6 = x4 * x2;
    const double c = MulAdd(fused, x4, kC2, c1);
    return MulAdd(fused, x6, c2, c);
}

// Quadrants of the reduced argument: `poly` picks sine or cosine of r,
// `sign` the sign (they differ for wide arguments, where the reference
// counts the sign of x as one more quadrant).
struct Quadrants {
    int32_t poly, sign;
};

// r and its quadrants for a finite x with |x| >= 0.75.
double Reduce(float y, Quadrants *q) {
    const uint32_t bits = BitsOf(y);
    const double x = static_cast<double>(y);
    if ((bits & 0x7fffffffu) < kFastBits) {
        const int32_t n = (static_cast<int32_t>(x * kHalfPiInvScaled) + 0x800000) >> 24;
        const double nd = static_cast<double>(n);
        *q = {n, n};
        return (x - nd * kHalfPiHi) - nd * kHalfPiLo;
    }
    // |x| = 2^e m with m of 24 bits: the bits of 4/pi that matter for
    // |x| * 4/pi modulo 8 start at e; the top two integer bits give n, the
    // fraction (signed, to the nearest quadrant) times pi/4 gives r.
    const uint32_t *arr = &kInvPio4[(bits >> 26) & 15];
    const int shift = (bits >> 23) & 7;
    const uint32_t m = ((bits & 0x7fffffu) | 0x800000u) << shift;
    uint64_t res0 = static_cast<uint32_t>(m * arr[0]);
    const uint64_t res1 = static_cast<uint64_t>(m) * arr[4];
    const uint64_t res2 = static_cast<uint64_t>(m) * arr[8];
    res0 = (res2 >> 32) | (res0 << 32);
    res0 += res1;
    const uint64_t n = (res0 + (1ull << 61)) >> 62;
    res0 -= n << 62;
    *q = {static_cast<int32_t>(n), static_cast<int32_t>(n) + static_cast<int32_t>(bits >> 31)};
    return static_cast<double>(static_cast<int64_t>(res0)) * kPi63;
}

// The polynomial the quadrants select, rounded to single precision. The
// cosine polynomial takes the sign of quadrants 2 and 3, the sine
// polynomial that of quadrants 1 and 2.
float Evaluate(double r, Quadrants q, bool cosine) {
    const double x2 = r * r;
    const bool cosPoly = ((q.poly & 1) != 0) != cosine;
    const int32_t k = q.sign & 3;
    const bool negate = cosPoly ? (k & 2) != 0 : (k == 1 || k == 2);
    const double x = negate ? -r : r;
    const auto poly = [&](bool fused) {
        const double p = cosPoly ? CosPoly(fused, x2) : SinPoly(fused, x, x2);
        return cosPoly && negate ? -p : p;
    };
    const double y = poly(false);
    const double margin = (y < 0.0 ? -y : y) * kRoundingMargin;
    if (static_cast<float>(y - margin) == static_cast<float>(y + margin)) {
        return static_cast<float>(y);
    }
    return static_cast<float>(poly(true));
}

float SinOrCos(float y, bool cosine) {
    const uint32_t abs = BitsOf(y) & 0x7fffffffu;
    if (abs < kTinyBits) return cosine ? 1.0f : y;
    if (abs >= kInfBits) return (y - y) / (y - y);
    if (abs < kSmallBits) return Evaluate(static_cast<double>(y), {0, 0}, cosine);
    Quadrants q;
    const double r = Reduce(y, &q);
    return Evaluate(r, q, cosine);
}

}  // namespace

float SinF(float x) { return SinOrCos(x, false); }
float CosF(float x) { return SinOrCos(x, true); }

}  // namespace math
}  // namespace qvx
