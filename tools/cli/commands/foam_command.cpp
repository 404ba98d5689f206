#include "commands/foam_command.h"

#include <memory>
#include <string>
#include <vector>

#include "clip/clip.h"
#include "clip/input_error.h"
#include "output/output_files.h"
#include "output/simulation_csv.h"
#include "output/simulation_json.h"
#include "output/simulation_report.h"
#include "plot/frequency_map_plot.h"
#include "plot/plot_file.h"
#include "device/device_files.h"
#include "session/clip_simulation.h"
#include "sim/lab/frequency_map.h"

namespace qvx_cli {

namespace {

struct FoamArgs {
    std::string profile, motor, csv, json, plot;
    int rate = kDefaultRate;
    int step = 5;
    double deviceMassG = 100.0;
};

int runFoam(const FoamArgs &a) {
    if (!a.plot.empty()) checkPlotTarget(a.plot);
    const std::vector<std::string> outputPaths{a.csv, a.json, a.plot};
    const std::vector<std::string> inputPaths{a.profile, a.motor};
    checkOutputs(outputPaths, inputPaths);
    const Device device = loadDevice(a.profile, a.motor);
    qvx_sim::FrequencyMapOptions options;
    options.deviceMassKg = deviceMassFromGrams(a.deviceMassG);
    options.rate = a.rate;
    options.sharpnessStepPercent = a.step;
    const auto map = quietSimulatorCall(device.motorName, [&] {
        return qvx_sim::frequencyMap(*device.profile, device.motor, options);
    });

    const std::string title = "frequency to output acceleration: " + device.profileName;
    StagedOutputs outputs(inputPaths);
    if (!a.csv.empty()) {
        outputs.add(a.csv, [&](OutputSink &out) { writeFrequencyMapCsv(out, map); });
    }
    if (!a.json.empty()) {
        outputs.add(a.json,
                    [&](OutputSink &out) { out.write(dumpReadable(frequencyMapJson(map))); });
    }
    if (!a.plot.empty()) {
        outputs.add(a.plot, [&](OutputSink &out) {
            writeScene(frequencyMapPlot(title, map, options.deviceMassKg), out, a.plot);
        });
    }
    outputs.commit();
    printFrequencyMap(textStreamFor(outputPaths), map, options.deviceMassKg);
    return 0;
}

}  // namespace

Command addFoamCommand(CLI::App &profile) {
    auto a = std::make_shared<FoamArgs>();
    auto *foam = profile.add_subcommand(
        "foam",
        "frequency-to-output-acceleration map: steady peak device acceleration of a "
        "full-intensity continuous event across the continuous range, and the motor's at Umax");
    foam->add_option("PROFILE", a->profile, "device profile, .bin or .json (default: built-in)");
    foam->add_option("-m,--motor", a->motor, "motor record, .bin or .json (default: built-in)");
    foam->add_option("--rate", a->rate, "output rate in Hz (default: 24000)")
        ->check(CLI::Range(kMinRate, kMaxRate));
    foam->add_option("--step", a->step, "sharpness step in percent (default: 5)")
        ->check(CLI::Range(1, 100));
    foam->add_option("--device-mass", a->deviceMassG,
                     "device mass in g (default: 100, the test jig)");
    foam->add_option("--csv", a->csv, "CSV file of the map");
    foam->add_option("--json", a->json, "JSON list of {frequencyHz, maxOutputAccelerationGs}");
    foam->add_option("--plot", a->plot, "plot of the map, .svg or .png");
    return {foam, [a] { return runFoam(*a); }};
}

}  // namespace qvx_cli
