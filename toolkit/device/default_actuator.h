// The built-in actuator: a typical phone LRA near 170 Hz, used when no
// profile or motor file is given. Its profile is what `profile make` makes
// for its motor.
#pragma once

#include "device/profile_io.h"

namespace qvx_toolkit {

LmpPara defaultMotor();
// Made once per process (tuning renders a few thousand short clips) and
// copied out, so that callers may change their copy.
ProfilePtr defaultProfile();

}  // namespace qvx_toolkit
