// Constants of the single-precision sine and cosine (sincosf.cpp), shared
// with their lane-parallel form in the kernels.
#ifndef QVX_CORE_MATH_SINCOSF_DATA_H
#define QVX_CORE_MATH_SINCOSF_DATA_H

#include <stdint.h>

namespace qvx {
namespace math {
namespace sincosf {

// Polynomials on the reduced argument |r| <= pi/4, evaluated in double:
// sin r ~ r + s1 r^3 + (s2 + s3 r^2) r^7 and
// cos r ~ (c0 + c1 r^2) + c2 r^4 + (c3 + c4 r^2) r^6.
constexpr double kS1 = -0x1.555545995a603p-3;
constexpr double kS2 = 0x1.1107605230bc4p-7;
constexpr double kS3 = -0x1.994eb3774cf24p-13;
constexpr double kC0 = 1.0;
constexpr double kC1 = -0x1.ffffffd0c621cp-2;
constexpr double kC2 = 0x1.55553e1068f19p-5;
constexpr double kC3 = -0x1.6c087e89a359dp-10;
constexpr double kC4 = 0x1.99343027bf8c3p-16;

// Quadrant of |x| < 120: n = ((int32)(x * kHalfPiInvScaled) + 2^23) >> 24,
// the nearest integer to x / (pi/2) (the scale keeps the truncation of
// negative products from biasing it), and r = x - n * pi/2 rounded once.
constexpr double kHalfPiInvScaled = 0x1.45f306dc9c883p+23;  // 2^24 * 2/pi
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
// kHalfPi = kHalfPiHi + kHalfPiLo with 45 and 2 significant bits, so that
// n * kHalfPiHi and n * kHalfPiLo are exact for |n| < 128 and
// x - n * kHalfPiHi is exact (the two are within a factor of two): the one
// rounding of r is then that of the final subtraction.
constexpr double kHalfPiHi = 0x1.921fb54442dp+0;
constexpr double kHalfPiLo = 0x1.8p-48;

// Arguments from 120 up: the product with 4/pi in 96-bit fixed point.
constexpr uint32_t kInvPio4[24] = {
    0xa2,       0xa2f9,     0xa2f983,   0xa2f9836e, 0xf9836e4e, 0x836e4e44,
    0x6e4e4415, 0x4e441529, 0x441529fc, 0x1529fc27, 0x29fc2757, 0xfc2757d1,
    0x2757d1f5, 0x57d1f534, 0xd1f534dd, 0xf534ddc0, 0x34ddc0db, 0xddc0db62,
    0xc0db6295, 0xdb629599, 0x6295993c, 0x95993c43, 0x993c4390, 0x3c439041,
};
constexpr double kPi63 = 0x1.921fb54442d18p-62;  // pi/4 * 2^-61

// Single-precision bit patterns bounding the paths: below 2^-12 the result
// is the argument (sine) or 1 (cosine), below 0.75 no reduction is needed,
// from 120 the wide reduction takes over, from 0x7f800000 it is inf or NaN.
constexpr uint32_t kTinyBits = 0x39800000;
constexpr uint32_t kSmallBits = 0x3f400000;
constexpr uint32_t kFastBits = 0x42f00000;
constexpr uint32_t kInfBits = 0x7f800000;

// The separately rounded evaluation differs from the fused one by far less
// than 2^-50 of the result; where rounding to single precision is the same
// on both sides of a margin of 2^-48, it gives the fused result's float.
constexpr double kRoundingMargin = 0x1p-48;

}  // namespace sincosf
}  // namespace math
}  // namespace qvx

#endif
