#include "commands/common_options.h"

#include <cstdio>

#include "session/clip_simulation.h"

namespace qvx_cli {

namespace {

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

}  // namespace

std::string rangeText(double lo, double hi, const std::string &unit,
                      const std::string &defaultText) {
    std::string s = "(" + number(lo) + " to " + number(hi) + (unit.empty() ? "" : " " + unit);
    if (!defaultText.empty()) s += "; default: " + defaultText;
    return s + ")";
}

void addDeviceOptions(CLI::App &app, DeviceArgs &device) {
    app.add_option("-p,--profile", device.profile,
                   "device profile, .bin or .json (default: the built-in one)");
    app.add_option("-m,--motor", device.motor,
                   "motor record, .bin or .json (default: the built-in one)");
}

Device loadDeviceFor(const DeviceArgs &device) {
    Device d = loadDevice(device.profile, device.motor);
    if (!device.profile.empty() && device.motor.empty()) {
        std::fprintf(stderr,
                     "quorvantelix: note: -p %s without -m: the built-in motor is used (give the "
                     "motor the profile was made for with -m)\n",
                     device.profile.c_str());
    }
    return d;
}

std::string deviceLine(const Device &device) {
    // The names are a file's or "built-in profile" / "built-in motor".
    const auto named = [](const std::string &name, const std::string &kind) {
        return name.rfind("built-in", 0) == 0 ? name : kind + " " + name;
    };
    return named(device.profileName, "profile") + " with " + named(device.motorName, "motor");
}

void addInputOption(CLI::App &app, const std::string &names, const std::string &positional,
                    std::string &path, const std::string &what) {
    auto *named = app.add_option(names, path, what);
    app.add_option(positional, path)->group("")->excludes(named);
}

CLI::Option *addJsonOption(CLI::App &app, std::string &path, const std::string &what) {
    return app.add_option("--json", path, "JSON file of " + what + " (- for standard output)");
}

void addSimulationOptions(CLI::App &app, SimulationArgs &simulation, CLI::Option *needs) {
    auto *mass = app.add_option(
        "--device-mass", simulation.deviceMassG,
        "mass of the simulated device, g (above 0; default: 100, the standard test jig)");
    auto *limit = app.add_option(
        "--displacement-limit", simulation.displacementLimitMm,
        "the motor's excursion limit, mm, to measure the peak displacement against (above 0; "
        "default: displacementLimitMm of the motor JSON)");
    if (needs) {
        mass->needs(needs);
        limit->needs(needs);
    }
}

double displacementLimitFor(const SimulationArgs &simulation, const Device &device) {
    return qvx_toolkit::displacementLimitFor(simulation.displacementLimitMm,
                                             device.displacementLimitMm);
}

}  // namespace qvx_cli
