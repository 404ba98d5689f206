// The built-in actuator's motor record, as its figures are written down.
// Compiled into the build-time generator, which makes the profile for it,
// and into the toolkit, whose tests make it afresh to compare.
#pragma once

#include <quorvantelix.h>

namespace qvx_toolkit {

LmpPara defaultMotorRecord();

}  // namespace qvx_toolkit
