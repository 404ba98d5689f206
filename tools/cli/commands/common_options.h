// Options several commands share, spelled and explained once, so that every
// command says the same thing the same way: -p/-m for the device, --json for
// machine-readable output, --device-mass and --displacement-limit wherever a
// simulation runs, and a help text that shows each option's range.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "tools/cli/commands/command.h"
#include "toolkit/device/device_files.h"
#include "toolkit/plot/plot_scene.h"
#include "sim/model/forward_simulation.h"

namespace qvx_toolkit::cli {

// "(8000 to 192000 Hz; default: 24000)": what --help shows after an option's
// description. `unit` and `defaultText` may be empty.
std::string rangeText(double lo, double hi, const std::string &unit,
                      const std::string &defaultText = "");

// An option whose help shows its range. The range is checked where the
// value is used, so that its message is the same from every front end.
template <class T>
CLI::Option *addRangedOption(CLI::App &app, const std::string &names, T &value,
                             const std::string &what, double lo, double hi, const std::string &unit,
                             const std::string &defaultText = "") {
    return app.add_option(names, value, what + " " + rangeText(lo, hi, unit, defaultText));
}

// A check of an option's range whose help text addRangedOption already gives;
// its refusal is worded as the tool words every range.
CLI::Validator inRange(double lo, double hi);

// A check that a word is one of `words`, suggesting the nearest one.
CLI::Validator oneOf(const std::vector<std::string> &words);

// The device a command plays on: -p and -m, each the built-in one when not given.
struct DeviceArgs {
    std::string profile, motor;
};
void addDeviceOptions(CLI::App &app, DeviceArgs &device);

// Loads the device; a profile without a motor is said in a note on stderr,
// since that profile was most likely tuned for another motor than the built-in one.
Device loadDeviceFor(const DeviceArgs &device);

// "profile p.json with built-in motor": how a summary names the device.
std::string deviceLine(const Device &device);

// An input file spelled as an option (-p, -m), as every command names it; the
// same file as a word of its own (`positional`) is still taken, unlisted, as
// earlier versions took it.
void addInputOption(CLI::App &app, const std::string &names, const std::string &positional,
                    std::string &path, const std::string &what);

// An option's spelling of earlier versions (`render --metrics` for --json),
// still taken, unlisted, into the same value as `current`.
CLI::Option *addEarlierSpelling(CLI::App &app, const std::string &name, std::string &value,
                                CLI::Option *current);

// --json PATH: `what` says what the JSON holds.
CLI::Option *addJsonOption(CLI::App &app, std::string &path, const std::string &what);

// The simulated device: --device-mass (g) and --displacement-limit (mm).
// Every command simulates a typical phone unless told otherwise: a device's
// mass is part of the device, and the datasheet's 100 g jig would flatter a
// 180 g phone by about 5 dB.
constexpr double kDefaultDeviceMassG = qvx_sim::kTypicalPhoneMassKg * 1000.0;
struct SimulationArgs {
    double deviceMassG = kDefaultDeviceMassG;
    double displacementLimitMm = std::numeric_limits<double>::quiet_NaN();  // not given
};
void addSimulationOptions(CLI::App &app, SimulationArgs &simulation, CLI::Option *needs = nullptr);

// --device-mass alone, for a simulation that measures no displacement.
CLI::Option *addDeviceMassOption(CLI::App &app, double &grams);

// The displacement limit to measure against: the option's, else the motor file's.
double displacementLimitFor(const SimulationArgs &simulation, const Device &device);

// --width and --height of a plot, and --from/--to, the stretch of time it
// shows (`timeRange`: for plots with a time axis).
struct PlotArgs {
    PlotView view;
};
void addPlotOptions(CLI::App &app, PlotArgs &plot, bool timeRange = true);

// The view, checked: InputError naming the option for a size or range
// outside what the options' help says.
PlotView checkedPlotView(const PlotArgs &plot);

}  // namespace qvx_toolkit::cli
