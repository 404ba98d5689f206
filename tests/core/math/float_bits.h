// The bits of a float or double and back, for comparing results exactly.
#pragma once

#include <cstdint>
#include <cstring>

namespace qvxmathtest {

inline uint32_t BitsOf(float x) {
    uint32_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}
inline uint64_t BitsOf(double x) {
    uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}
inline float FloatOf(uint32_t u) {
    float x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

}  // namespace qvxmathtest
