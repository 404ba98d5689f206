// The built-in actuator as the build made it: the motor record and the
// profile `profile make` makes for it, as the 32-bit words of the records in
// their order. Words rather than bytes, so that the same table gives the same
// values whatever the byte order of the machine the build targets.
#pragma once

#include <cstddef>
#include <cstdint>

#include <quorvantelix.h>

namespace qvx_toolkit {

constexpr std::size_t kEmbeddedMotorWords = sizeof(LmpPara) / 4;
constexpr std::size_t kEmbeddedProfileWords = sizeof(DevPara) / 4;

extern const std::uint32_t kEmbeddedMotor[kEmbeddedMotorWords];
extern const std::uint32_t kEmbeddedProfile[kEmbeddedProfileWords];

}  // namespace qvx_toolkit
