// Double-precision sine.
//
// Method, by the magnitude of x: below 2^-26 sin x = x; below 0.126 an odd
// Taylor polynomial of degree 11; below 0.855469 and, after a reduction,
// everywhere else, the nearest table point x0 = i/128 (110 entries of sin x0
// and cos x0, each as a double and its remainder) and short polynomials for
// sin and cos of x - x0, combined by the angle-sum formulas with the
// remainders added last. From 0.855469 to 2.426265 the cosine of pi/2 - |x|
// is taken (pi/2 as two doubles); below 105414350 x is reduced by the
// nearest multiple of pi/2 split in four parts, the remainder kept as a
// double pair; beyond, by a product with 2/pi in 24-bit pieces (the
// reduction is accurate to about 136 bits). Error below 0.55 ULP, not
// correctly rounded in every case. Every multiply-add rounds once, as in
// the reference evaluation (fused multiply-adds), rebuilt exactly by
// FusedMulAdd; the wide reduction rounds every step, as the reference does.
#include "src/core/math/elementary.h"
#include "src/core/math/fused_multiply_add.h"
#include "src/core/math/sin_data.h"

namespace qvx {
namespace math {

namespace {

constexpr double kSn3 = -0x1.5555555555515p-3;
constexpr double kSn5 = 0x1.11110e829872fp-7;
constexpr double kCs2 = 0.5;
constexpr double kCs4 = -0x1.5555555555535p-5;
constexpr double kCs6 = 0x1.6c16bedd9e239p-10;
constexpr double kS1 = -0x1.5555555555555p-3;
constexpr double kS2 = 0x1.1111111110ecep-7;
constexpr double kS3 = -0x1.a01a019db08b8p-13;
constexpr double kS4 = 0x1.71de27b9a7ed9p-19;
constexpr double kS5 = -0x1.addffc2fcdf59p-26;
constexpr double kBig = 0x1.8p45;  // adding it rounds to the nearest 1/128
constexpr double kHp0 = 0x1.921fb54442d18p0;  // pi/2 = kHp0 + kHp1
constexpr double kHp1 = 0x1.1a62633145c07p-54;
constexpr double kToInt = 0x1.8p52;
constexpr double kHpInv = 0x1.45f306dc9c883p-1;  // 2/pi
// pi/2 = kMp1 + kMp2 + kPp3 + kPp4 for the reduction below 105414350.
constexpr double kMp1 = 0x1.921fb58p0;
constexpr double kMp2 = -0x1.dde973cp-27;
constexpr double kPp3 = -0x1.cb3b398p-55;
constexpr double kPp4 = -0x1.d747f23e32ed7p-83;

double CopySign(double x, double sign) {
    return DoubleOf((BitsOf(x) & 0x7fffffffffffffffull) | (BitsOf(sign) & 0x8000000000000000ull));
}
struct TableRow {
    double sn, ssn, cs, ccs;
};

// The table row of u = kBig + |x|: the nearest multiple of 1/128.
TableRow Lookup(double u) {
    const int32_t k = static_cast<int32_t>(BitsOf(u) & 0xffffffffu) << 2;
    return {DoubleOf(sin_data::kTable[k]), DoubleOf(sin_data::kTable[k + 1]),
            DoubleOf(sin_data::kTable[k + 2]), DoubleOf(sin_data::kTable[k + 3])};
}

// sin(a + da) for |a| < 0.126.
template <bool kFused>
double TaylorSin(double xx, double a, double da) {
    const double p = MulAdd<kFused>(
        xx, MulAdd<kFused>(xx, MulAdd<kFused>(xx, MulAdd<kFused>(xx, kS5, kS4), kS3), kS2), kS1);
    const double t = MulAdd<kFused>(xx, MulAdd<kFused>(p, a, -(0.5 * da)), da);
    return a + t;
}

// sin(x + dx) from the table, for 0.126 <= |x| < 0.855469.
template <bool kFused>
double TableSin(double x, double dx) {
    const double xold = x;
    if (x <= 0) dx = -dx;
    const double u = Abs(x) + kBig;
    x = Abs(x) - (u - kBig);
    const double xx = x * x;
    const double s = x + MulAdd<kFused>(x * xx, MulAdd<kFused>(xx, kSn5, kSn3), dx);
    const double c =
        MulAdd<kFused>(x, dx, xx * MulAdd<kFused>(xx, MulAdd<kFused>(xx, kCs6, kCs4), kCs2));
    const TableRow t = Lookup(u);
    const double cor = MulAdd<kFused>(s, t.cs, NegMulAdd<kFused>(c, t.sn, MulAdd<kFused>(s, t.ccs, t.ssn)));
    return CopySign(t.sn + cor, xold);
}

// cos(x + dx) from the table, for |x| < 0.855469.
template <bool kFused>
double TableCos(double x, double dx) {
    if (x < 0) dx = -dx;
    const double u = Abs(x) + kBig;
    x = (Abs(x) - (u - kBig)) + dx;
    const double xx = x * x;
    const double s = MulAdd<kFused>(x * xx, MulAdd<kFused>(xx, kSn5, kSn3), x);
    const double c = xx * MulAdd<kFused>(xx, MulAdd<kFused>(xx, kCs6, kCs4), kCs2);
    const TableRow t = Lookup(u);
    const double cor =
        NegMulAdd<kFused>(s, t.sn, NegMulAdd<kFused>(c, t.cs, NegMulAdd<kFused>(s, t.ssn, t.ccs)));
    return t.cs + cor;
}

template <bool kFused>
double SinOfSmall(double a, double da) {
    return Abs(a) < 0.126 ? TaylorSin<kFused>(a * a, a, da) : TableSin<kFused>(a, da);
}

// sin or cos of a + da by quadrant n.
template <bool kFused>
double InQuadrant(double a, double da, int32_t n) {
    const double r = (n & 1) ? TableCos<kFused>(a, da) : SinOfSmall<kFused>(a, da);
    return (n & 2) ? -r : r;
}

// x - n pi/2 as a + da, for |x| < 105414350; returns n mod 4.
template <bool kFused>
int32_t ReduceNear(double x, double *a, double *da) {
    const double t = MulAdd<kFused>(x, kHpInv, kToInt);
    const double xn = t - kToInt;
    const int32_t n = static_cast<int32_t>(BitsOf(t) & 3);
    const double y = NegMulAdd<kFused>(xn, kMp2, NegMulAdd<kFused>(xn, kMp1, x));
    const double t2 = NegMulAdd<kFused>(xn, kPp3, y);
    double db = NegMulAdd<kFused>(xn, kPp3, y - t2);
    const double b = NegMulAdd<kFused>(xn, kPp4, t2);
    db += NegMulAdd<kFused>(xn, kPp4, t2 - b);
    *a = b;
    *da = db;
    return n;
}

// One half of the wide reduction: x times 2/pi (the pieces that matter at
// x's exponent) as integer part *sum (modulo 4 in effect) and fraction b + bb.
void FractionOfProduct(double x, double *sum, double *b, double *bb) {
    constexpr double kTwo576 = 0x1p576, kTwoM24 = 0x1p-24, kBigR = 0x1.8p52, kBig1 = 0x1.8p54;
    int32_t k = static_cast<int32_t>((BitsOf(x) >> 52) & 2047);
    k = (k - 450) / 24;
    if (k < 0) k = 0;
    double gor = DoubleOf(BitsOf(kTwo576) - (static_cast<uint64_t>(k * 24) << 52));
    double r[6];
    for (int i = 0; i < 6; ++i) {
        r[i] = x * sin_data::kTwoOverPi[k + i] * gor;
        gor *= kTwoM24;
    }
    double s, t, total = 0;
    for (int i = 0; i < 3; ++i) {
        s = (r[i] + kBigR) - kBigR;
        total += s;
        r[i] -= s;
    }
    t = 0;
    for (int i = 0; i < 6; ++i) t += r[5 - i];
    double low = (((((r[0] - t) + r[1]) + r[2]) + r[3]) + r[4]) + r[5];
    s = (t + kBigR) - kBigR;
    total += s;
    t -= s;
    const double high = t + low;
    low = (t - high) + low;
    s = (total + kBig1) - kBig1;
    total -= s;
    *sum = total;
    *b = high;
    *bb = low;
}

// x - n pi/2 as a + da for |x| >= 105414350; returns n mod 4.
int32_t ReduceWide(double x, double *a, double *aa) {
    constexpr double kTwoM600 = 0x1p-600, kSplit = 134217729.0;
    constexpr double kWideMp2 = -0x1.dde974p-27;
    x *= kTwoM600;
    double t = x * kSplit;
    const double x1 = t - (t - x);
    const double x2 = x - x1;
    double sum1, b1, bb1, sum2, b2, bb2;
    FractionOfProduct(x1, &sum1, &b1, &bb1);
    FractionOfProduct(x2, &sum2, &b2, &bb2);
    double sum = sum1 + sum2;
    double b = b1 + b2;
    double bb = (Abs(b1) > Abs(b2)) ? (b1 - b) + b2 : (b2 - b) + b1;
    if (b > 0.5) {
        b -= 1.0;
        sum += 1.0;
    } else if (b < -0.5) {
        b += 1.0;
        sum -= 1.0;
    }
    double s = b + (bb + bb1 + bb2);
    t = ((b - s) + bb) + (bb1 + bb2);
    b = s * kSplit;
    const double t1 = b - (b - s);
    const double t2 = s - t1;
    b = s * kHp0;
    bb = (((t1 * kMp1 - b) + t1 * kWideMp2) + t2 * kMp1) + (t2 * kWideMp2 + s * kHp1 + t * kHp0);
    s = b + bb;
    t = (b - s) + bb;
    *a = s;
    *aa = t;
    return static_cast<int32_t>(sum) & 3;
}

}  // namespace

namespace {

// The evaluation of Sin with fused (the reference's) or separate roundings.
template <bool kFused>
double SinWide(double x) {
    const int32_t k = static_cast<int32_t>((BitsOf(x) >> 32) & 0x7fffffff);
    if (k < 0x3e500000) return x;
    if (k < 0x3feb6000) return SinOfSmall<kFused>(x, 0.0);
    if (k < 0x400368fd) return CopySign(TableCos<kFused>(kHp0 - Abs(x), kHp1), x);
    double a, da;
    if (k < 0x419921fb) {
        const int32_t n = ReduceNear<kFused>(x, &a, &da);
        return InQuadrant<kFused>(a, da, n);
    }
    if (k < 0x7ff00000) {
        const int32_t n = ReduceWide(x, &a, &da);
        return InQuadrant<kFused>(a, da, n);
    }
    return x / x;
}

}  // namespace

double Sin(double x) { return SinWide<true>(x); }

namespace {

// (1 - cos u) / u^2 for u^2 <= 2.56, a polynomial in u^2 fitted to its
// Chebyshev expansion (one_minus_cos_fit.py beside this file): relative
// error below 2^-46.4 over the interval, largest at its end.
constexpr double kOneMinusCos[7] = {
    0x1.fffffffffffb6p-2,  -0x1.555555554fd57p-5, 0x1.6c16c167ca5f7p-10, -0x1.a019ff1ac7ec5p-16,
    0x1.27e4472214217p-22, -0x1.1eb9c191b3249p-29, 0x1.84c9d7c1d2aabp-37};

// 1 - sin x = 1 - cos(x - pi/2) for 0.79 < x < 3.17, within y 2^-46 of the
// exact value y: x - kHp0 is exact there (the operands are within a factor
// of two of each other, or the difference is below 2 and both are multiples
// of 2^-52), subtracting kHp1 rounds u by 2^-53 of itself (pi/2 - kHp0 -
// kHp1, below 2^-107, adds less than 2^-140 to the result), squaring and
// the polynomial's evaluation add a few units of 2^-53 to its own error.
double OneMinusSinNearHalfPi(double x) {
    const double u = (x - kHp0) - kHp1;
    const double w = u * u;
    const double w2 = w * w;
    const double w4 = w2 * w2;
    const double low = (kOneMinusCos[0] + kOneMinusCos[1] * w) +
                       w2 * (kOneMinusCos[2] + kOneMinusCos[3] * w);
    const double high = (kOneMinusCos[4] + kOneMinusCos[5] * w) + w2 * kOneMinusCos[6];
    return w * (low + w4 * high);
}

// 1 - Sin(x) from the sine, apart from the common path: below 2^20 every product of the reduction is
// exact with either rounding and the table's combination moves by a few
// units in the last place, so the separately rounded sine is within 2^-50 of
// the fused one; 1 - sin x, where farther than 2^-47 from a rounding
// boundary of single precision, then rounds like the reference's.
__attribute__((noinline)) float OneMinusSinFromSine(double x) {
    if (Abs(x) < 0x1p20) {
        const double y = 1.0 - SinWide<false>(x);
        if (RoundsAlike(y, 0x1p-47)) return static_cast<float>(y);
    }
    return static_cast<float>(1.0 - SinWide<true>(x));
}

}  // namespace

// The reference's 1 - Sin(x) in double differs from 1 - sin x by its sine's
// error (below 0.55 ULP, so 0.55 * 2^-52 for a sine of magnitude at most 1)
// and its own rounding (2^-53 at most), together less than 2^-51.8: near
// pi/2 the polynomial's value lies within y 2^-40 + 2^-51 of it, and where
// farther than that from a rounding boundary of single precision it rounds
// like the reference's. Elsewhere, and near a boundary, the sine decides.
float OneMinusSinF(double x) {
    if (x > 0.79 && x < 3.17) {
        const double y = OneMinusSinNearHalfPi(x);
        if (RoundsAlike(y, y * 0x1p-40 + 0x1p-51)) return static_cast<float>(y);
    }
    return OneMinusSinFromSine(x);
}

}  // namespace math
}  // namespace qvx
