// The table of 2^(i/32) shared by the single-precision exponential and
// power functions.
#ifndef QVX_CORE_MATH_EXP2F_DATA_H
#define QVX_CORE_MATH_EXP2F_DATA_H

#include <stdint.h>

namespace qvx {
namespace math {
namespace exp2f {

constexpr int kTableBits = 5;
constexpr int kTableSize = 1 << kTableBits;

// Bits of 2^(i/32) with i << 47 subtracted, so that adding k << 47 for
// k = 32 e + i gives the bits of 2^(k/32) (the exponent field takes e).
inline constexpr uint64_t kTable[kTableSize] = {
    0x3ff0000000000000u, 0x3fefd9b0d3158574u, 0x3fefb5586cf9890fu, 0x3fef9301d0125b51u,
    0x3fef72b83c7d517bu, 0x3fef54873168b9aau, 0x3fef387a6e756238u, 0x3fef1e9df51fdee1u,
    0x3fef06fe0a31b715u, 0x3feef1a7373aa9cbu, 0x3feedea64c123422u, 0x3feece086061892du,
    0x3feebfdad5362a27u, 0x3feeb42b569d4f82u, 0x3feeab07dd485429u, 0x3feea47eb03a5585u,
    0x3feea09e667f3bcdu, 0x3fee9f75e8ec5f74u, 0x3feea11473eb0187u, 0x3feea589994cce13u,
    0x3feeace5422aa0dbu, 0x3feeb737b0cdc5e5u, 0x3feec49182a3f090u, 0x3feed503b23e255du,
    0x3feee89f995ad3adu, 0x3feeff76f2fb5e47u, 0x3fef199bdd85529cu, 0x3fef3720dcef9069u,
    0x3fef5818dcfba487u, 0x3fef7c97337b9b5fu, 0x3fefa4afa2a490dau, 0x3fefd0765b6e4540u,
};

}  // namespace exp2f
}  // namespace math
}  // namespace qvx

#endif
