// Internal view of the shared records: what every subsystem reads besides the
// public header.
#ifndef QVX_CORE_RECORDS_H
#define QVX_CORE_RECORDS_H

#if defined(__FAST_MATH__)
#error "Quorvantelix's output is defined to the bit: build it without fast-math."
#endif

#include <quorvantelix.h>

namespace qvx {

// Abscissae of limitTable rows and contGainTable: k/10 rounded to single.
extern const float sharpGrid[QVX_BANK_SIZE];

inline bool BankMode(const DevPara *devPara) { return (devPara->flags & 1u) != 0; }

// Event class rule shared by the renderer and the curve evaluation.
inline bool IsContinuousType(float type) {
    return static_cast<double>(type) > 0.000001 && type < 2.0f;
}

}  // namespace qvx

#endif
