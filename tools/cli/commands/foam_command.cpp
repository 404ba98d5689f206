#include "tools/cli/commands/foam_command.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/clip/clip.h"
#include "toolkit/clip/input_error.h"
#include "tools/cli/commands/common_options.h"
#include "toolkit/device/device_files.h"
#include "toolkit/output/output_files.h"
#include "toolkit/output/simulation_csv.h"
#include "toolkit/output/simulation_json.h"
#include "toolkit/output/simulation_report.h"
#include "toolkit/plot/frequency_map_plot.h"
#include "toolkit/plot/plot_file.h"
#include "toolkit/session/clip_simulation.h"
#include "sim/lab/frequency_map.h"

namespace qvx_toolkit::cli {

namespace {

struct FoamArgs {
    DeviceArgs device;
    std::string csv, json, plot;
    int rate = kDefaultRate;
    // Fine enough to find the peak: about 1.3 Hz between points over a
    // continuous range of 0.75 to 1.5 F0, where the resonance is some 20 Hz wide.
    int step = 1;
    double deviceMassG = kDefaultDeviceMassG;
    PlotArgs plotView;
};

int runFoam(const FoamArgs &a) {
    // These checks stand before the device load and the simulation so that a bad plot name, plot
    // size or output path is refused before the work is done.
    if (!a.plot.empty()) checkPlotTarget(a.plot);
    const PlotView view = checkedPlotView(a.plotView);
    const std::vector<std::string> outputPaths{a.csv, a.json, a.plot};
    const std::vector<std::string> inputPaths{a.device.profile, a.device.motor};
    checkOutputs(outputPaths, inputPaths);
    const Device device = loadDeviceFor(a.device);
    qvx_sim::FrequencyMapOptions options;
    options.deviceMassKg = deviceMassFromGrams(a.deviceMassG);
    options.rate = a.rate;
    // The continuous range spans 0.75 F0, so a step of 1 % averages 0.0075 F0, or about 1.3 Hz for
    // an F0 of 170 Hz. A step of 10 % would put points some 13 Hz apart, enough to miss the top of
    // a resonance about 20 Hz wide.
    options.sharpnessStepPercent = a.step;
    const auto map = quietSimulatorCall(device.motorName, [&] {
        return qvx_sim::frequencyMap(*device.profile, device.motor, options);
    });

    const std::string title = "frequency to output acceleration: " + device.profileName;
    // The callbacks below capture map, title, options and view by reference; these are declared
    // before outputs and therefore outlive it.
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
            writeScene(frequencyMapPlot(title, map, options.deviceMassKg, device.motor.F0, view),
                       out, a.plot);
        });
    }
    outputs.commit();
    // The summary comes after commit(), so if writing the files throws, no result is printed.
    std::FILE *text = textStreamFor(outputPaths);
    std::fprintf(text, "device: %s\n", deviceLine(device).c_str());
    printFrequencyMap(text, map, options.deviceMassKg);
    // The peak is the highest computed point, with no interpolation between points, so its
    // frequency is only as fine as --step. Of equal points the first in the map is taken.
    const auto best = std::max_element(map.begin(), map.end(), [](const auto &x, const auto &y) {
        return x.maxOutputAccelerationG < y.maxOutputAccelerationG;
    });
    // For an empty map max_element returns end(), which must not be dereferenced; the peak line is
    // then left out.
    if (best != map.end()) {
        std::fprintf(text, "peak: %.4f g at %.2f Hz (motor F0 %g Hz)\n",
                     best->maxOutputAccelerationG, best->frequencyHz,
                     static_cast<double>(device.motor.F0));
    }
    return 0;
}

}  // namespace

Command addFoamCommand(CLI::App &profile) {
    auto a = std::make_shared<FoamArgs>();
    auto *foam = profile.add_subcommand(
        "foam",
        "frequency-to-output-acceleration map: steady peak device acceleration of a "
        "full-intensity continuous event across the continuous range, and the motor's at Umax");
    addDeviceOptions(*foam, a->device);
    // The profile as a word of its own, as earlier versions took it.
    foam->add_option("PROFILE", a->device.profile)->group("");
    // The parser itself enforces this range and the step's, before runFoam starts. inRange carries
    // an empty description, so the help does not state the range twice.
    addRangedOption(*foam, "--rate", a->rate, "output rate", kMinRate, kMaxRate, "Hz", "24000")
        ->check(inRange(kMinRate, kMaxRate));
    addRangedOption(*foam, "--step", a->step, "sharpness step", 1, 100, "%", "1")
        ->check(inRange(1, 100));
    addDeviceMassOption(*foam, a->deviceMassG);
    foam->add_option("--csv", a->csv, "CSV file of the map");
    addJsonOption(*foam, a->json, "the pairs {frequencyHz, maxOutputAccelerationGs}");
    foam->add_option("--plot", a->plot, "plot of the map, .svg or .png");
    // The map's axis is frequency, not time, so --from and --to are not offered and keep their
    // unset values in checkedPlotView.
    addPlotOptions(*foam, a->plotView, false);
    return {foam, [a] { return runFoam(*a); }};
}

}  // namespace qvx_toolkit::cli
