// The built-in actuator's motor, as a datasheet gives it, and the record
// `motor make` makes of it. Compiled into the build-time generator, which
// makes the profile for the record, and into the toolkit, whose tests make
// both afresh to compare.
#pragma once

#include <quorvantelix.h>

#include "bringup/motor_make.h"
#include "bringup/profile_make.h"

namespace qvx_toolkit {

qvx_bringup::MotorDatasheet defaultMotorDatasheet();
LmpPara defaultMotorRecord();

// How its profile is made. Equal sensation across sharpness: on this motor
// full drive spans 0.33 to 1.15 g of buzz across sharpness, so sharpness,
// not intensity, would decide how strong a designer's clip feels; the
// figures behind the choice are in docs/bringup.md.
qvx_bringup::ProfileOptions defaultProfileOptions();

}  // namespace qvx_toolkit
