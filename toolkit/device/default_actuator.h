// The built-in actuator: a typical phone LRA near 170 Hz, used when no
// profile or motor file is given. Its profile is what `profile make` makes
// for its motor, made once at build time (device/built_in) and embedded.
#pragma once

#include "toolkit/device/profile_io.h"

namespace qvx_toolkit {

LmpPara defaultMotor();
// The built-in motor's datasheet excursion limit, mm: simulations without a
// motor file are checked against it as those with one are against its JSON's.
double defaultMotorDisplacementLimitMm();
// A fresh copy of the embedded profile, which the caller may change.
ProfilePtr defaultProfile();

}  // namespace qvx_toolkit
