// The built-in actuator's motor, as a datasheet gives it, and the record
// `motor make` makes of it. Compiled into the build-time generator, which
// makes the profile for the record, and into the toolkit, whose tests make
// both afresh to compare.
#pragma once

#include <quorvantelix.h>

#include "bringup/motor_make.h"

namespace qvx_toolkit {

qvx_bringup::MotorDatasheet defaultMotorDatasheet();
LmpPara defaultMotorRecord();

}  // namespace qvx_toolkit
