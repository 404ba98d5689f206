// Conversions from floating point to integers that stay defined for every
// input. Inside the int32 range they truncate exactly like a cast, so results
// that fit are unchanged; beyond it they saturate, and NaN maps to the value
// the caller names, so no value inside an event or a profile can reach
// undefined behaviour.
#ifndef QVX_CORE_NUMERIC_H
#define QVX_CORE_NUMERIC_H

#include <stdint.h>

namespace qvx {

constexpr double kInt32Span = 2147483648.0;  // 2^31

inline int32_t TruncToInt32(double x, int32_t ifNaN = 0) {
    if (x != x) return ifNaN;
    if (x >= kInt32Span) return INT32_MAX;
    if (x <= -kInt32Span) return INT32_MIN;
    return static_cast<int32_t>(x);
}

inline int64_t TruncToInt64(double x) {
    constexpr double kInt64Span = 9223372036854775808.0;  // 2^63
    if (x != x) return 0;
    if (x >= kInt64Span) return INT64_MAX;
    if (x <= -kInt64Span) return INT64_MIN;
    return static_cast<int64_t>(x);
}

}  // namespace qvx

#endif
