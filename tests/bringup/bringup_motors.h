// Three very different motors to bring up: a soft Z-axis motor near 150 Hz
// whose datasheet quotes its jig acceleration rather than its force factor,
// a light 170 Hz motor whose force factor falls with displacement (the
// tool's built-in one before it took a datasheet's figures), and a heavier,
// low-resistance X-axis motor near 240 Hz.
#ifndef QVX_TESTS_BRINGUP_BRINGUP_MOTORS_H
#define QVX_TESTS_BRINGUP_BRINGUP_MOTORS_H

#include <quorvantelix.h>

#include <string>
#include <vector>

#include "bringup/motor_make.h"

namespace qvxbringuptest {

struct NamedMotor {
    std::string name;
    LmpPara record;
};

qvx_bringup::MotorDatasheet ZAxis150Datasheet();
qvx_bringup::MotorDatasheet XAxis240Datasheet();
LmpPara DefaultMotorRecord();

// The three, in the order above.
std::vector<NamedMotor> BringUpMotors();

}  // namespace qvxbringuptest

#endif
