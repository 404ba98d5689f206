#include "tools/cli/commands/common_options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "toolkit/clip/input_error.h"
#include "toolkit/session/clip_simulation.h"
#include "common/number_text.h"
#include "tools/cli/command_line/parse_errors.h"

namespace qvx_toolkit::cli {

namespace {

// Messages quote a value as it was typed, to six digits.
constexpr int kQuotedDigits = 6;

// Plot sizes a screen or a page can show; below the lower bounds the
// panels leave no room for their traces.
constexpr double kMinWidth = 400, kMaxWidth = 10000;
constexpr double kMinHeight = 300, kMaxHeight = 10000;

}  // namespace

std::string rangeText(double lo, double hi, const std::string &unit,
                      const std::string &defaultText) {
    std::string s = "(" + qvx_common::number(lo, kQuotedDigits) + " to " + qvx_common::number(hi, kQuotedDigits) + (unit.empty() ? "" : " " + unit);
    if (!defaultText.empty()) s += "; default: " + defaultText;
    return s + ")";
}

CLI::Validator inRange(double lo, double hi) {
    return CLI::Validator(
        [lo, hi](std::string &text) -> std::string {
            double value = 0;
            if (CLI::detail::lexical_cast(text, value) && value >= lo && value <= hi) return "";
            return text + " is out of range; valid range " + qvx_common::number(lo, kQuotedDigits) +
                   " to " + qvx_common::number(hi, kQuotedDigits);
        },
        "");
}

CLI::Validator oneOf(const std::vector<std::string> &words) {
    return CLI::Validator(
        [words](std::string &text) -> std::string {
            if (std::find(words.begin(), words.end(), text) != words.end()) return "";
            std::string valid;
            for (std::size_t i = 0; i < words.size(); ++i)
                valid += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
            return text + " is not one of " + valid + didYouMean(text, words);
        },
        "");
}

void addDeviceOptions(CLI::App &app, DeviceArgs &device) {
    app.add_option("-p,--profile", device.profile,
                   "device profile, .bin or .json (default: the built-in one)");
    app.add_option("-m,--motor", device.motor,
                   "motor record, .bin or .json (default: the built-in one)");
}

Device loadDeviceFor(const DeviceArgs &device) {
    Device d = loadDevice(device.profile, device.motor);
    // The note depends on the arguments, not on the loaded device, and goes to standard error so
    // that it cannot mix with an output file sent to standard output.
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
        // Searching backwards from position 0 tests for a prefix only: "built-in motor" is kept as
        // it is, while "m.bin" becomes "motor m.bin".
        return name.rfind("built-in", 0) == 0 ? name : kind + " " + name;
    };
    return named(device.profileName, "profile") + " with " + named(device.motorName, "motor");
}

void addInputOption(CLI::App &app, const std::string &names, const std::string &positional,
                    std::string &path, const std::string &what) {
    auto *named = app.add_option(names, path, what);
    // The empty group hides the positional from the help. Both spellings write to the same path,
    // so excludes makes the parser refuse a command line that gives both.
    app.add_option(positional, path)->group("")->excludes(named);
}

CLI::Option *addEarlierSpelling(CLI::App &app, const std::string &name, std::string &value,
                                CLI::Option *current) {
    return app.add_option(name, value)->group("")->excludes(current);
}

CLI::Option *addJsonOption(CLI::App &app, std::string &path, const std::string &what) {
    return app.add_option("--json", path, "JSON file of " + what + " (- for standard output)");
}

CLI::Option *addDeviceMassOption(CLI::App &app, double &grams) {
    const bool jig = grams == qvx_sim::kTestJigMassKg * 1000.0;
    return app.add_option("--device-mass", grams,
                          "mass of the simulated device " +
                              rangeText(kMinDeviceMassG, kMaxDeviceMassG, "g",
                                        qvx_common::number(grams, kQuotedDigits) +
                                            (jig ? ", the standard test jig" : ", a typical phone's")));
}

void addSimulationOptions(CLI::App &app, SimulationArgs &simulation, CLI::Option *needs) {
    auto *mass = addDeviceMassOption(app, simulation.deviceMassG);
    auto *limit = app.add_option(
        "--displacement-limit", simulation.displacementLimitMm,
        "the motor's excursion limit, mm, to measure the peak displacement against (above 0; "
        "default: displacementLimitMm of the motor JSON)");
    // With an option passed as needs, the parser refuses either setting unless that option is
    // given as well.
    if (needs) {
        mass->needs(needs);
        limit->needs(needs);
    }
}

double displacementLimitFor(const SimulationArgs &simulation, const Device &device) {
    return qvx_toolkit::displacementLimitFor(simulation.displacementLimitMm,
                                             device.displacementLimitMm);
}

void addPlotOptions(CLI::App &app, PlotArgs &plot, bool timeRange) {
    addRangedOption(app, "--width", plot.view.width, "plot width", kMinWidth, kMaxWidth, "px",
                    "the plot's own");
    addRangedOption(app, "--height", plot.view.height, "plot height", kMinHeight, kMaxHeight, "px",
                    "the plot's own");
    if (!timeRange) return;
    app.add_option("--from", plot.view.fromMs,
                   "start of the time the plot shows, ms (0 or more; default: 0)");
    app.add_option("--to", plot.view.toMs,
                   "end of the time the plot shows, ms (above --from; default: the end)");
}

PlotView checkedPlotView(const PlotArgs &plot) {
    const PlotView &v = plot.view;
    const auto refuse = [](const std::string &option, double value, const std::string &range) {
        throw InputError(option + ": " + qvx_common::number(value, kQuotedDigits) + " is out of range; valid range " + range);
    };
    if (v.width != 0 && !(v.width >= kMinWidth && v.width <= kMaxWidth)) {
        refuse("--width", v.width, qvx_common::number(kMinWidth, kQuotedDigits) + " to " + qvx_common::number(kMaxWidth, kQuotedDigits) + " (px)");
    }
    if (v.height != 0 && !(v.height >= kMinHeight && v.height <= kMaxHeight)) {
        refuse("--height", v.height, qvx_common::number(kMinHeight, kQuotedDigits) + " to " + qvx_common::number(kMaxHeight, kQuotedDigits) + " (px)");
    }
    if (!std::isnan(v.fromMs) && !(v.fromMs >= 0 && std::isfinite(v.fromMs))) {
        refuse("--from", v.fromMs, "0 ms or more");
    }
    if (!std::isnan(v.toMs) &&
        !(std::isfinite(v.toMs) && v.toMs > (std::isnan(v.fromMs) ? 0 : v.fromMs))) {
        refuse("--to", v.toMs, "above --from (ms)");
    }
    return v;
}

}  // namespace qvx_toolkit::cli
