#include "tools/cli/commands/render_command.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/clip/counted.h"
#include "toolkit/clip/input_error.h"
#include "tools/cli/commands/clip_input.h"
#include "tools/cli/commands/common_options.h"
#include "toolkit/device/device_files.h"
#include "toolkit/output/csv_writer.h"
#include "toolkit/output/output_files.h"
#include "toolkit/output/progress.h"
#include "toolkit/output/signal_stats.h"
#include "toolkit/output/simulation_csv.h"
#include "toolkit/output/simulation_json.h"
#include "toolkit/output/simulation_report.h"
#include "toolkit/output/wav_writer.h"
#include "toolkit/plot/drive_plot.h"
#include "toolkit/plot/plot_file.h"
#include "toolkit/plot/simulation_plot.h"
#include "toolkit/session/clip_simulation.h"
#include "toolkit/session/render.h"
#include "toolkit/session/silence_check.h"
#include "toolkit/session/walk_words.h"

namespace qvx_toolkit::cli {

namespace {

struct RenderArgs : ClipArgs {
    SimulationArgs simulation;
    PlotArgs plotView;
    // An empty path means that output was not asked for.
    std::string wav, csv, plot, json;
    // simulate changes what the CSV and plot contain as well as adding a report, and the JSON
    // output depends on it.
    bool log = false, simulate = false;
};

// Joins place and reason as "where: why", shared by the summary and the warning that replaces it.
std::string walkEnd(const Clip &clip, const RenderResult &r) {
    return whereTheWalkEnded(clip, r.walk) + ": " + whyTheWalkEnded(clip, r.walk);
}

void printSummary(std::FILE *text, const RenderArgs &a, const ImportReport &report,
                  const Clip &clip, const Device &device, const RenderResult &r) {
    SignalStats st = signalStats(r.samples);
    std::fprintf(text, "clip: %s (%s), %s, %s and %s, %d ms\n", clipName(a).c_str(),
                 report.format.c_str(), counted(clip.events.size(), "event").c_str(),
                 counted(clip.intensityCurves.size(), "intensity curve piece").c_str(),
                 counted(clip.sharpnessCurves.size(), "sharpness curve piece").c_str(),
                 clip.totalTime);
    std::fprintf(text, "device: %s\n", deviceLine(device).c_str());
    std::fprintf(text, "samples: %zu at %d Hz\n", r.samples.size(), clip.fs);
    // The cast makes this a floating-point division: a peak at index 1200 of a 24000 Hz clip
    // prints as 0.0500 s.
    std::fprintf(text, "peak: %.6f at %.4f s\n", st.peak,
                 static_cast<double>(st.peakIndex) / clip.fs);
    std::fprintf(text, "RMS: %.6f\n", st.rms);
    if (r.walk.fixedWave) {
        std::fprintf(text, "events rendered: none, fixed-wave path (first event type 10000)\n");
    } else {
        std::fprintf(text, "events rendered: %d of %zu\n", r.walk.eventsRendered,
                     clip.events.size());
    }
    if (r.walk.ended) {
        // The library's own line too, for whoever matches it against a device's log.
        std::fprintf(text, "walk ended %s\n", walkEnd(clip, r).c_str());
        // A walk can end with no log line recorded, so the reason is printed just when there is
        // one.
        if (!r.walk.endReason.empty()) {
            std::fprintf(text, "  the library's log says: %s\n", r.walk.endReason.c_str());
        }
    }
}

int runRender(const RenderArgs &a) {
    if (!a.wav.empty()) checkWavTarget(a.wav);
    if (!a.plot.empty()) checkPlotTarget(a.plot);
    const PlotView view = checkedPlotView(a.plotView);
    const std::vector<std::string> outputPaths{a.wav, a.csv, a.plot, a.json};
    const std::vector<std::string> inputPaths{a.clip, a.device.profile, a.device.motor};
    checkOutputs(outputPaths, inputPaths);
    const double deviceMassKg = a.simulate ? deviceMassFromGrams(a.simulation.deviceMassG) : 0.0;
    const Device device = loadDeviceFor(a.device);
    const LmpPara &motor = device.motor;
    ImportReport report;
    std::FILE *text = textStreamFor(outputPaths);
    Clip clip = loadClipFor(a, report, text, &device);

    RenderResult r = renderClip(clip, *device.profile, motor, a.log);
    if (r.walk.refused) {
        throw InputError(clipName(a) + ": the library refused the call: " + r.walk.endReason);
    }
    if (const std::string silent = silenceWarning(a.clip, clip, r); !silent.empty()) {
        std::fprintf(stderr, "quorvantelix: warning: %s\n", silent.c_str());
    }

    std::optional<ClipSimulation> sim;
    if (a.simulate) {
        sim = simulateRenderedEvents(clip, r, *device.profile, motor, device.motorName, deviceMassKg,
                                     displacementLimitFor(a.simulation, device),
                                     !a.csv.empty() || !a.plot.empty());
    }

    StagedOutputs outputs(inputPaths);
    if (!a.wav.empty()) {
        outputs.add(a.wav, [&](OutputSink &out) { writeWav(out, r.samples, clip.fs); });
    }
    if (!a.csv.empty()) {
        outputs.add(a.csv, [&](OutputSink &out) {
            Progress progress("writing " + a.csv);
            if (sim) {
                writeSimulationCsv(out, r.samples, sim->simulation.trace, &progress);
            } else {
                writeCsv(out, r.samples, clip.fs, &progress);
            }
        });
    }
    if (!a.plot.empty()) {
        outputs.add(a.plot, [&](OutputSink &out) {
            writeScene(sim ? simulationPlot(clipName(a), clip, r, sim->simulation,
                                            report.droppedByDuration, view)
                           : driveSignalPlot(clipName(a), clip, r, report.droppedByDuration, view),
                       out, a.plot);
        });
    }
    if (!a.json.empty()) {
        outputs.add(a.json, [&](OutputSink &out) {
            out.write(dumpReadable(clipSimulationJson(clipName(a), clip, sim->simulation, deviceMassKg,
                                                      device.profileName, device.motorName)));
        });
    }
    outputs.commit();

    if (a.wav.empty() || sim) {
        printSummary(text, a, report, clip, device, r);
    } else if (r.walk.ended) {
        // Without the summary, an event the library did not reach would go
        // unmentioned: the walk ends at the first event that does not fit.
        std::fprintf(stderr, "quorvantelix: warning: %s: %d of %s rendered; the walk ended %s\n",
                     clipName(a).c_str(), r.walk.eventsRendered,
                     counted(clip.events.size(), "event").c_str(), walkEnd(clip, r).c_str());
    }
    if (sim) printClipSimulation(text, clip, sim->simulation, deviceMassKg);
    return 0;
}

}  // namespace

Command addRenderCommand(CLI::App &app) {
    auto a = std::make_shared<RenderArgs>();
    auto *render = app.add_subcommand(
        "render", "render a clip (project JSON, AHAP, .haptic or Android vibration XML) to a drive signal");
    render->add_option("CLIP", a->clip,
                       "clip file, also Android vibration XML (- for standard input)");
    addAndroidOption(*render, *a);
    addDeviceOptions(*render, a->device);
    addRangedOption(*render, "--rate", a->rate, "output rate", kMinRate, kMaxRate, "Hz",
                    "the clip's, else 24000");
    addRangedOption(*render, "--duration", a->duration, "clip length", 1, kMaxClipMs, "ms",
                    "the last event's end");
    render->add_option("-o,--output", a->wav,
                       "WAV file, 32-bit float samples (- for standard output)");
    render->add_option(
        "--csv", a->csv,
        "CSV file: time in s, sample (with --simulate, the simulated quantities too)");
    render->add_option("--plot", a->plot,
                       "plot of the drive signal, .svg or .png (with --simulate, stacked with "
                       "displacement and device acceleration)");
    addPlotOptions(*render, a->plotView);
    render->add_flag("--log", a->log, "pass the library's log lines to stderr");
    render->add_flag("--explain", a->explain, "say how the clip was converted");
    render->add_flag("--keep-order", a->keepOrder,
                   "keep the events in the file's order (by default transients are stored "
                   "before continuous events, so overlapping events mix as written)");
    auto *simulate = render->add_flag(
        "--simulate", a->simulate,
        "simulate the actuator in the device (--device-mass): acceleration, displacement, "
        "current, power, and each event's rise, duration and ring-down");
    addSimulationOptions(*render, a->simulation, simulate);
    auto *json = addJsonOption(*render, a->json, "the simulated figures")->needs(simulate);
    addEarlierSpelling(*render, "--metrics", a->json, json)->needs(simulate);
    return {render, [a] { return runRender(*a); }};
}

}  // namespace qvx_toolkit::cli
