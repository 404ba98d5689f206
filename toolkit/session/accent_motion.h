// A motor's motion as the accent mix foresees it: the motor record's linear
// model (mass on a spring, mechanical and back-EMF damping, the force factor
// at rest) stepped in single precision with a fixed order of operations, so
// that what the mix decides from it is the same on every platform. It ranks
// drives against each other; it does not stand in for the simulator.
#pragma once

#include <quorvantelix.h>

#include <cstdint>

namespace qvx_toolkit {

struct AccentMotion {
    bool usable = false;  // false for a record or rate the stepping cannot follow
    float spring = 0;     // (2 pi F0)^2, 1/s^2
    float damping = 0;    // total damping over mass, 1/s
    float push = 0;       // acceleration per unit of drive, m/s^2
    float step = 0;       // s per sub-step
    int subSteps = 1;
};

struct MotionState {
    float x = 0;  // m
    float v = 0;  // m/s
};

AccentMotion accentMotionOf(const LmpPara &motor, int32_t fs);

// Advances one output sample under `drive` (a fraction of Umax) and returns
// the moving mass's acceleration at its end, m/s^2 (the device's is a fixed
// fraction of it).
float advance(const AccentMotion &m, MotionState &s, float drive);

}  // namespace qvx_toolkit
