// The actuator simulator on what the tool rendered: the rendered events are
// the windows a lab measures, and whatever the simulator refuses is the
// user's to fix.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/clip/clip.h"
#include "toolkit/clip/input_error.h"
#include "toolkit/log/log_capture.h"
#include "toolkit/session/render.h"
#include "sim/simulation.h"

namespace qvx_toolkit {

struct ClipSimulation {
    qvx_sim::Simulation simulation;  // events[i] measures clip.events[i]
    double deviceMassKg = 0;
};

// Simulates the render on a device of `deviceMassKg`, the peak displacement
// measured against `displacementLimitMm` (not a number: none given). Only the
// events the walk rendered are measured: on the fixed-wave path, none.
ClipSimulation simulateRender(const Clip &clip, const RenderResult &result, const LmpPara &motor,
                              const std::string &motorName, double deviceMassKg,
                              double displacementLimitMm);

// simulateRender with each rendered event measured on its own contribution
// (measureOwnEvents), as check measures it: events overlap, and a window
// between starts would measure them together. Unless `wholeTrace` (for a
// CSV or a plot of every channel), the trace keeps only the motion, the
// summary taken as the run goes: the other channels are 20 bytes a sample,
// 38 MB on 40 s at 48 kHz, that nothing else reads. Without `settle` the
// trace ends with the drive (each event's own run still rings out).
ClipSimulation simulateRenderedEvents(const Clip &clip, const RenderResult &result,
                                      const DevPara &profile, const LmpPara &motor,
                                      const std::string &motorName, double deviceMassKg,
                                      double displacementLimitMm, bool wholeTrace,
                                      bool settle = true);

// `mm` when it is a positive number; else InputError naming `option` (the
// tool's option, or the argument of another front end).
double checkedDisplacementLimit(double mm, const std::string &option = "--displacement-limit");

// --displacement-limit in mm (not a number: not given), or else the motor file's.
double displacementLimitFor(double optionMm, double fileMm);

// The simulator's refusals (std::invalid_argument) as InputError, prefixed
// with what the user named: the motor's file, or an option.
template <class Call>
auto simulatorCall(const std::string &subject, Call &&call) -> decltype(call()) {
    try {
        return std::forward<Call>(call)();
    } catch (const std::invalid_argument &e) {
        throw InputError(subject + ": cannot simulate: " + e.what());
    }
}

// A simulator call that renders through the library, with the library's
// log lines kept off stderr: they are the renders' business, not the user's.
template <class Call>
auto quietSimulatorCall(const std::string &subject, Call &&call) -> decltype(call()) {
    logCaptureBegin(false);
    auto result = simulatorCall(subject, std::forward<Call>(call));
    logCaptureEnd();
    return result;
}

// The heaviest device a mass may name: a tablet is under 1 kg, so anything
// above this is a unit mistake (kilograms given as grams), not a device.
constexpr double kMaxDeviceMassG = 10000;

// The lightest device a mass may name: the lightest that carries a vibration
// motor, an earbud, weighs about 4 g, and every device up to 1 kg given in
// kilograms by mistake (0.1 for a 100 g phone) falls below this.
constexpr double kMinDeviceMassG = 2;

// A device mass in grams, checked (kMinDeviceMassG to kMaxDeviceMassG), in
// kilograms; InputError naming `option` otherwise.
double deviceMassFromGrams(double grams, const std::string &option = "--device-mass");

}  // namespace qvx_toolkit
