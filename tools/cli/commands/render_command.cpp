#include "commands/render_command.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "commands/clip_input.h"
#include "clip/input_error.h"
#include "output/csv_writer.h"
#include "output/output_files.h"
#include "output/signal_stats.h"
#include "output/simulation_csv.h"
#include "output/simulation_json.h"
#include "output/simulation_report.h"
#include "output/wav_writer.h"
#include "plot/drive_plot.h"
#include "plot/plot_file.h"
#include "plot/simulation_plot.h"
#include "device/device_files.h"
#include "session/clip_simulation.h"
#include "session/render.h"
#include "check/event_isolation.h"

namespace qvx_cli {

namespace {

struct RenderArgs : ClipArgs {
    std::string profile, motor, wav, csv, plot, metrics;
    bool log = false, simulate = false;
    double deviceMassG = 100.0;
    double displacementLimitMm = std::numeric_limits<double>::quiet_NaN();  // not given
};

std::string describeEvent(const Clip &clip, int index) {
    const auto &e = clip.events.at(static_cast<std::size_t>(index));
    return "event " + std::to_string(index) + " (" +
           (isContinuousType(e.type) ? "continuous" : "transient") + " at " +
           std::to_string(e.start) + " ms)";
}

// "before the first event" or "at event N (...)", for a walk that ended early.
std::string whereTheWalkEnded(const Clip &clip, const RenderResult &r) {
    return r.walk.endedAtEvent < 0 ? std::string("before the first event")
                                   : "at " + describeEvent(clip, r.walk.endedAtEvent);
}

void printSummary(std::FILE *text, const RenderArgs &a, const ImportReport &report,
                  const Clip &clip, const RenderResult &r) {
    SignalStats st = signalStats(r.samples);
    std::fprintf(text,
                 "clip: %s (%s), %zu events, %zu intensity and %zu sharpness curve pieces, %d ms\n",
                 a.clip.c_str(), report.format.c_str(), clip.events.size(),
                 clip.intensityCurves.size(), clip.sharpnessCurves.size(), clip.totalTime);
    std::fprintf(text, "samples: %zu at %d Hz\n", r.samples.size(), clip.fs);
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
        std::fprintf(text, "walk ended %s: %s\n", whereTheWalkEnded(clip, r).c_str(),
                     r.walk.endReason.c_str());
    }
}

int runRender(const RenderArgs &a) {
    if (!a.wav.empty()) checkWavTarget(a.wav);
    if (!a.plot.empty()) checkPlotTarget(a.plot);
    const std::vector<std::string> outputPaths{a.wav, a.csv, a.plot, a.metrics};
    const std::vector<std::string> inputPaths{a.clip, a.profile, a.motor};
    checkOutputs(outputPaths, inputPaths);
    const double deviceMassKg = a.simulate ? deviceMassFromGrams(a.deviceMassG) : 0.0;
    const Device device = loadDevice(a.profile, a.motor);
    const LmpPara &motor = device.motor;
    ImportReport report;
    std::FILE *text = textStreamFor(outputPaths);
    Clip clip = loadClipFor(a, report, text);

    RenderResult r = renderClip(clip, *device.profile, motor, a.log);
    if (r.walk.refused) {
        throw InputError(a.clip + ": the library refused the call: " + r.walk.endReason);
    }

    std::optional<ClipSimulation> sim;
    if (a.simulate) {
        sim =
            simulateRender(clip, r, motor, device.motorName, deviceMassKg,
                           displacementLimitFor(a.displacementLimitMm, device.displacementLimitMm));
        // Each event on its own contribution, as check measures it: events
        // overlap, and a window between starts would measure them together.
        qvx_sim::SimulationOptions options;
        options.deviceMassKg = deviceMassKg;
        std::vector<qvx_sim::EventMetrics> events;
        simulatorCall(device.motorName, [&] {
            for (OwnEvent &e : measureOwnEvents(clip, *device.profile, motor, r, sim->simulation.trace, options))
                events.push_back(e.metrics);
            return 0;
        });
        sim->simulation.events = std::move(events);
    }

    StagedOutputs outputs(inputPaths);
    if (!a.wav.empty()) {
        outputs.add(a.wav, [&](OutputSink &out) { writeWav(out, r.samples, clip.fs); });
    }
    if (!a.csv.empty()) {
        outputs.add(a.csv, [&](OutputSink &out) {
            if (sim) {
                writeSimulationCsv(out, r.samples, sim->simulation.trace);
            } else {
                writeCsv(out, r.samples, clip.fs);
            }
        });
    }
    if (!a.plot.empty()) {
        outputs.add(a.plot, [&](OutputSink &out) {
            writeScene(sim ? simulationPlot(a.clip, clip, r, sim->simulation)
                           : driveSignalPlot(a.clip, clip, r),
                       out, a.plot);
        });
    }
    if (!a.metrics.empty()) {
        outputs.add(a.metrics, [&](OutputSink &out) {
            out.write(
                dumpReadable(clipSimulationJson(a.clip, clip, sim->simulation, deviceMassKg)));
        });
    }
    outputs.commit();

    if (a.wav.empty() || sim) {
        printSummary(text, a, report, clip, r);
    } else if (r.walk.ended) {
        // Without the summary, an event the library did not reach would go
        // unmentioned: the walk ends at the first event that does not fit.
        std::fprintf(
            stderr, "quorvantelix: warning: %s: %d of %zu events rendered; the walk ended %s: %s\n",
            a.clip.c_str(), r.walk.eventsRendered, clip.events.size(),
            whereTheWalkEnded(clip, r).c_str(), r.walk.endReason.c_str());
    }
    if (sim) printClipSimulation(text, clip, sim->simulation, deviceMassKg);
    return 0;
}

}  // namespace

Command addRenderCommand(CLI::App &app) {
    auto a = std::make_shared<RenderArgs>();
    auto *render = app.add_subcommand(
        "render", "render a clip (project JSON, AHAP or .haptic) to a drive signal");
    render->add_option("CLIP", a->clip, "clip file")->required();
    render->add_option("-p,--profile", a->profile,
                       "device profile, .bin or .json (default: built-in)");
    render->add_option("-m,--motor", a->motor, "motor record, .bin or .json (default: built-in)");
    render->add_option("--rate", a->rate, "output rate in Hz (default: the clip's, else 24000)");
    render->add_option("--duration", a->duration,
                       "clip length in ms (default: the last event's end)");
    render->add_option("-o,--output", a->wav, "WAV file, 32-bit float samples");
    render->add_option(
        "--csv", a->csv,
        "CSV file: time in s, sample (with --simulate, the simulated quantities too)");
    render->add_option("--plot", a->plot,
                       "plot of the drive signal, .svg or .png (with --simulate, stacked with "
                       "displacement and device acceleration)");
    render->add_flag("--log", a->log, "pass the library's log lines to stderr");
    render->add_flag("--explain", a->explain, "say how the clip was converted");
    auto *simulate = render->add_flag(
        "--simulate", a->simulate,
        "simulate the actuator on a test jig: acceleration, displacement, current, power, and "
        "each event's rise, duration and ring-down");
    render
        ->add_option("--device-mass", a->deviceMassG,
                     "device mass in g (default: 100, the test jig)")
        ->needs(simulate);
    render
        ->add_option("--displacement-limit", a->displacementLimitMm,
                     "the motor's excursion limit in mm, to measure the peak against (default: "
                     "displacementLimitMm of the motor JSON)")
        ->needs(simulate);
    render->add_option("--metrics", a->metrics, "JSON file of the simulated figures")
        ->needs(simulate);
    return {render, [a] { return runRender(*a); }};
}

}  // namespace qvx_cli
