// Mathematical constants shared by the layers above the library (the
// library keeps its own, whose rounding is part of its output).
#pragma once

namespace qvx_common {

inline constexpr double kPi = 3.14159265358979323846;

}  // namespace qvx_common
