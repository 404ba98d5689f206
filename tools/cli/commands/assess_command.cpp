#include "commands/assess_command.h"

#include <limits>
#include <memory>
#include <string>

#include "clip/clip.h"
#include "clip/input_error.h"
#include "output/output_files.h"
#include "output/simulation_json.h"
#include "output/simulation_report.h"
#include "device/device_files.h"
#include "session/clip_simulation.h"
#include "sim/lab/assessment.h"

namespace qvx_cli {

namespace {

struct AssessArgs {
    std::string profile, motor, json;
    int rate = kDefaultRate;
    int sharpness = 50;
    double deviceMassG = 100.0;
    double displacementLimitMm = std::numeric_limits<double>::quiet_NaN();  // not given
};

int runAssess(const AssessArgs &a) {
    checkOutputs({a.json}, {a.profile, a.motor});
    const Device device = loadDevice(a.profile, a.motor);
    qvx_sim::AssessmentOptions options;
    options.deviceMassKg = deviceMassFromGrams(a.deviceMassG);
    options.rate = a.rate;
    options.sharpnessPercent = a.sharpness;
    options.displacementLimitMm =
        displacementLimitFor(a.displacementLimitMm, device.displacementLimitMm);
    const auto effects = quietSimulatorCall(
        device.motorName, [&] { return qvx_sim::assess(*device.profile, device.motor, options); });

    StagedOutputs outputs({a.profile, a.motor});
    if (!a.json.empty()) {
        outputs.add(a.json, [&](OutputSink &out) {
            out.write(dumpReadable(assessmentJson(device.profileName, device.motorName, effects,
                                                  options.deviceMassKg)));
        });
    }
    outputs.commit();
    printAssessment(textStreamFor({a.json}), effects, options.deviceMassKg);
    return 0;
}

}  // namespace

Command addAssessCommand(CLI::App &app) {
    auto a = std::make_shared<AssessArgs>();
    auto *assess = app.add_subcommand(
        "assess",
        "a click, a 20 ms one-shot and a 1 s waveform at 50 % then 100 %, rendered and simulated "
        "on a test jig");
    assess->add_option("-p,--profile", a->profile,
                       "device profile, .bin or .json (default: built-in)");
    assess->add_option("-m,--motor", a->motor, "motor record, .bin or .json (default: built-in)");
    assess->add_option("--rate", a->rate, "output rate in Hz (default: 24000)")
        ->check(CLI::Range(kMinRate, kMaxRate));
    assess
        ->add_option("--sharpness", a->sharpness,
                     "sharpness of every effect in percent (default: 50)")
        ->check(CLI::Range(0, 100));
    assess->add_option("--device-mass", a->deviceMassG,
                       "device mass in g (default: 100, the test jig)");
    assess->add_option("--displacement-limit", a->displacementLimitMm,
                       "the motor's excursion limit in mm, to measure the peak against "
                       "(default: displacementLimitMm of the motor JSON)");
    assess->add_option("--json", a->json, "JSON file of every figure");
    return {assess, [a] { return runAssess(*a); }};
}

}  // namespace qvx_cli
