// The actuator run forwards: drive voltage in, the motion of the moving mass
// and of the device it is mounted in out.
//
// The coil has no inductance in the motor record, so its current follows
// the voltage at once, i = (u - B(x) v) / Re, and the state is the moving
// mass's displacement x and velocity v relative to the device:
//   m x'' = B(x) i - k x - c x'.
// The device is a rigid free body of mass M; the coil pushes it as hard as
// the magnet, so momentum balance gives its acceleration as -m / (m + M) x''.
// The record's resonance and damping are taken as those of the actuator as
// mounted, so the device mass scales the device's acceleration and leaves
// the relative motion alone.
#ifndef QVX_SIM_MODEL_FORWARD_SIMULATION_H
#define QVX_SIM_MODEL_FORWARD_SIMULATION_H

#include <quorvantelix.h>

#include <cstddef>
#include <limits>
#include <vector>

#include "sim/model/actuator_model.h"

namespace qvx_sim {

constexpr double kStandardGravity = 9.80665;  // m/s^2 per g
constexpr double kTestJigMassKg = 0.100;      // the standard 100 g test jig
// A phone as its user holds it: phones weigh about 150 to 230 g (makers'
// published figures), so a motor gives some 3 to 7 dB less acceleration in
// one than on the jig. 180 g, near the middle, for verdicts on a phone.
constexpr double kTypicalPhoneMassKg = 0.180;

struct SimulationOptions {
    double deviceMassKg = kTestJigMassKg;
    // Go on past the last drive sample with the coil held at 0 V until the
    // free ring-down has fallen by 60 dB (at most 2 s), so that what rings
    // after the drive ends is part of the trace.
    bool settle = true;
    // The moving mass's excursion limit from the datasheet, mm, for the
    // summary's share of it; not a number when not given. The motor record
    // has no such figure: its X_limit caps the transient drive, in volts.
    double displacementLimitMm = std::numeric_limits<double>::quiet_NaN();
    // The moving mass's state at the first sample; at rest unless given. A
    // run that starts mid-clip from another run's state reproduces that run
    // from there on, so two runs can be compared over a span alone.
    double initialDisplacementMm = 0;
    double initialVelocityMPerS = 0;
    // Fill only the motion (displacementMm, velocityMPerS, deviceAccelerationG)
    // and leave the other channels empty: a run compared with another needs
    // no more, in three eighths of the memory. The values are the same.
    bool motionOnly = false;
};

// One entry per sample at the drive's rate, the first at the first drive
// sample with the actuator at rest. Single precision: the traces are for
// reading and plotting; the integration itself runs in double.
struct Trace {
    double rate = 0;  // Hz
    double deviceMassKg = 0;
    std::size_t driveSamples = 0;  // the drive's own length; samples after it are the settling tail
    std::vector<float> voltageV;   // coil voltage
    std::vector<float> currentA;   // coil current
    std::vector<float> forceN;     // the coil's force on the moving mass, B(x) i
    std::vector<float> displacementMm;       // of the moving mass, relative to the device
    std::vector<float> velocityMPerS;        // of the moving mass, relative to the device
    std::vector<float> accelerationMPerS2;   // of the moving mass, relative to the device
    std::vector<float> deviceAccelerationG;  // of the device, in g (9.80665 m/s^2)
    std::vector<float> powerW;               // electrical power into the coil, u i

    std::size_t size() const { return deviceAccelerationG.size(); }  // filled in every run
};

// Runs the model on coil voltages sampled at `rate`. Throws
// std::invalid_argument with a message naming the value when the rate or the
// device mass is not a positive number.
Trace simulateVolts(const std::vector<double> &volts, double rate, const ActuatorModel &model,
                    const SimulationOptions &options = {});

// Runs a motor record on drive samples as the library writes them, fractions
// of Umax. Throws std::invalid_argument when the record's model cannot run
// (motorModelProblem) or the rate or device mass is not positive.
Trace simulateDrive(const std::vector<float> &drive, double rate, const LmpPara &motor,
                    const SimulationOptions &options = {});

struct ClipSummary;

// simulateDrive, with the clip's summary against options.displacementLimitMm
// taken as the run goes: the figures summarise gives on the whole trace, to
// the bit, also when the run keeps only the motion (options.motionOnly).
Trace simulateDrive(const std::vector<float> &drive, double rate, const LmpPara &motor,
                    const SimulationOptions &options, ClipSummary &summary);

// The samples a run of `driveSamples` gives: the drive's, and with
// options.settle the ring-down after it. The motor's model must run
// (motorModelProblem empty) and the rate be positive.
std::size_t traceLength(std::size_t driveSamples, double rate, const LmpPara &motor,
                        const SimulationOptions &options);

}  // namespace qvx_sim

#endif
