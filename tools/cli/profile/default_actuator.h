// The built-in actuator: a typical phone LRA near 170 Hz, used when no
// profile or motor file is given.
#pragma once

#include "profile/profile_io.h"

namespace qvx_cli {

LmpPara defaultMotor();
ProfilePtr defaultProfile();

}  // namespace qvx_cli
