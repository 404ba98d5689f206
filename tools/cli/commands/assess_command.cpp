#include "tools/cli/commands/assess_command.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "toolkit/clip/clip.h"
#include "toolkit/clip/input_error.h"
#include "tools/cli/commands/common_options.h"
#include "toolkit/device/device_files.h"
#include "toolkit/output/output_files.h"
#include "toolkit/output/simulation_json.h"
#include "toolkit/output/simulation_report.h"
#include "toolkit/session/clip_simulation.h"
#include "sim/lab/assessment.h"

namespace qvx_toolkit::cli {

namespace {

struct AssessArgs {
    DeviceArgs device;
    SimulationArgs simulation;
    std::string json;
    int rate = kDefaultRate;
    int sharpness = 50;
};

// The order matters: outputs are checked before any loading, and the device is loaded before the
// options are complete because the displacement limit depends on it.
int runAssess(const AssessArgs &a) {
    checkOutputs({a.json}, {a.device.profile, a.device.motor});
    const Device device = loadDeviceFor(a.device);
    qvx_sim::AssessmentOptions options;
    // Converted from grams once; the simulation, the JSON and the table all take the mass from
    // options, so they state the same jig.
    options.deviceMassKg = deviceMassFromGrams(a.simulation.deviceMassG);
    options.rate = a.rate;
    options.sharpnessPercent = a.sharpness;
    options.displacementLimitMm = displacementLimitFor(a.simulation, device);
    // Simulated before anything is staged, so an exception here leaves the function with no output
    // begun.
    const auto effects = quietSimulatorCall(
        device.motorName, [&] { return qvx_sim::assess(*device.profile, device.motor, options); });

    StagedOutputs outputs({a.device.profile, a.device.motor});
    if (!a.json.empty()) {
        outputs.add(a.json, [&](OutputSink &out) {
            out.write(dumpReadable(assessmentJson(device.profileName, device.motorName, effects,
                                                  options.deviceMassKg)));
        });
    }
    outputs.commit();
    std::FILE *text = textStreamFor({a.json});
    std::fprintf(text, "device: %s\n", deviceLine(device).c_str());
    printAssessment(text, effects, options.deviceMassKg);
    return 0;
}

}  // namespace

Command addAssessCommand(CLI::App &app) {
    auto a = std::make_shared<AssessArgs>();
    auto *assess = app.add_subcommand(
        "assess",
        "a click, a 20 ms one-shot and a 1 s waveform at 50 % then 100 %, rendered and simulated "
        "in the device (--device-mass)");
    addDeviceOptions(*assess, a->device);
    addRangedOption(*assess, "--rate", a->rate, "output rate", kMinRate, kMaxRate, "Hz", "24000")
        ->check(inRange(kMinRate, kMaxRate));
    addRangedOption(*assess, "--sharpness", a->sharpness, "sharpness of every effect", 0, 100, "%",
                    "50")
        ->check(inRange(0, 100));
    addSimulationOptions(*assess, a->simulation);
    addJsonOption(*assess, a->json, "every figure");
    return {assess, [a] { return runAssess(*a); }};
}

}  // namespace qvx_toolkit::cli
