#include "tools/cli/commands/check_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/check/check_batch.h"
#include "toolkit/check/check_json.h"
#include "toolkit/check/check_report.h"
#include "toolkit/clip/counted.h"
#include "toolkit/clip/input_error.h"
#include "tools/cli/commands/common_options.h"
#include "toolkit/output/output_files.h"
#include "toolkit/output/progress.h"
#include "toolkit/output/simulation_report.h"
#include "toolkit/session/clip_simulation.h"

namespace qvx_toolkit::cli {

namespace {

struct CheckArgs {
    std::vector<std::string> clips, devices;
    DeviceArgs device;
    SimulationArgs simulation;
    std::string json, report;
    bool strict = false, keepOrder = false, spread = false;
    unsigned jobs = 0;
};

// Formats a figure that may be missing or infinite, so the table never depends on how the platform
// prints NaN. With "%.1f", 171.26 gives "171.3", NaN gives "-". The pattern must take exactly one
// double, and text beyond 31 characters is cut.
std::string figure(double v, const char *pattern) {
    if (std::isnan(v)) return "-";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    char text[32];
    std::snprintf(text, sizeof text, pattern, v);
    return text;
}

void printCheck(std::FILE *out, const ClipCheck &c) {
    std::fprintf(out, "clip: %s\ndevice: %s\n", c.clip.c_str(), c.device.c_str());
    std::fprintf(out, "%s\n", simulationAssumptions(c.deviceMassKg).c_str());
    std::fprintf(out, "%-5s %-10s %8s %7s %7s %7s %8s %7s %10s %9s %6s\n", "event", "type",
                 "start ms", "peak g", "freq Hz", "SL dB", "peak ms", "PRR dB", "FOMS dB/ms",
                 "ring ms", "shape");
    for (const EventCheck &e : c.events) {
        const qvx_sim::ResponseFigures &f = e.figures;
        std::fprintf(out, "%-5d %-10s %8d %7.3f %7s %7s %8s %7s %10s %9s %6s\n", e.index,
                     e.continuous ? "continuous" : "transient", e.startMs, f.peakG,
                     figure(f.dominantFrequencyHz, "%.1f").c_str(),
                     figure(f.sensationLevelDb, "%.1f").c_str(),
                     (std::string(f.truncated ? ">" : "") + figure(f.peakDurationS * 1000.0, "%.2f")).c_str(),
                     figure(f.primaryToResidualDb, "%.1f").c_str(),
                     figure(f.figureOfMeritDbPerMs, "%.2f").c_str(),
                     (std::string(f.truncated ? ">" : "") + figure(f.ringDownS * 1000.0, "%.2f")).c_str(),
                     figure(e.shapeCorrelation, "%.2f").c_str());
    }
    for (const std::string &w : c.conversionWarnings)
        std::fprintf(out, "conversion warning: %s\n", w.c_str());
    if (c.warnings.empty()) {
        std::fprintf(out, "no warnings\n");
        return;
    }
    std::fprintf(out, "%zu warning%s (%s):\n", c.warnings.size(), c.warnings.size() == 1 ? "" : "s",
                 ruleCounts(c).c_str());
    for (const Warning &w : c.warnings) {
        std::fprintf(out, "  [%s] %s\n", ruleName(w.rule), w.message.c_str());
    }
}

void printSpread(std::FILE *out, const ClipCheck &c) {
    const UnitSpread &s = c.spread;
    if (s.units == 0) return;
    std::fprintf(out, "on %d units (resonance +-%.0f %%, Q +-%.0f %%, moving mass +-%.0f %%; the profile "
                      "as tuned for the nominal motor): %s\n",
                 s.units, s.tolerances.resonance * 100.0, s.tolerances.q * 100.0,
                 s.tolerances.movingMass * 100.0, s.warnings.empty() ? "no warnings" : "");
    for (const SpreadWarning &w : s.warnings) {
        std::fprintf(out, "  [%s] on %d of %d units (%.0f %%): %s\n", ruleName(w.rule), w.units, s.units,
                     100.0 * w.units / s.units, w.message.c_str());
    }
}

void printBatch(std::FILE *out, const BatchResult &b) {
    std::fprintf(out, "%s on %s: %s, %zu not checked\n", counted(b.clips.size(), "clip").c_str(),
                 counted(b.devices.size(), "device").c_str(), counted(b.warnings(), "warning").c_str(),
                 b.failures());
    for (const BatchCell &cell : b.cells) {
        if (!cell.checked) continue;
        std::fprintf(out, "%s\n", simulationAssumptions(cell.check.deviceMassKg).c_str());
        break;
    }
    for (const BatchCell &cell : b.cells) {
        const std::string &clip = b.clips[cell.clip], &device = b.devices[cell.device];
        Rule worst;
        if (!cell.checked) {
            std::fprintf(out, "%s\t%s\tnot checked: %s\n", clip.c_str(), device.c_str(),
                         cell.error.c_str());
        } else if (worstRule(cell.check, worst)) {
            std::fprintf(out, "%s\t%s\t%s, worst %s: %s\n", clip.c_str(), device.c_str(),
                         counted(static_cast<long long>(cell.check.warnings.size()), "warning").c_str(),
                         ruleName(worst), ruleCounts(cell.check).c_str());
        } else {
            std::fprintf(out, "%s\t%s\tok\n", clip.c_str(), device.c_str());
        }
    }
}

int runCheck(const CheckArgs &a) {
    if (!a.devices.empty() && (!a.device.profile.empty() || !a.device.motor.empty())) {
        throw InputError("--device: give the devices with --device alone, or one with -p and -m");
    }
    CheckOptions options;
    options.keepOrder = a.keepOrder;
    options.spread = a.spread;
    options.deviceMassKg = deviceMassFromGrams(a.simulation.deviceMassG);
    if (!std::isnan(a.simulation.displacementLimitMm)) {
        options.displacementLimitMm = checkedDisplacementLimit(a.simulation.displacementLimitMm);
    }
    std::vector<NamedDevice> devices;
    for (const std::string &d : a.devices) devices.push_back(parseDeviceOption(d));
    if (devices.empty()) {
        Device device = loadDeviceFor(a.device);
        const std::string name = deviceLine(device);
        devices.push_back({name, a.device.profile, a.device.motor, std::move(device)});
    }
    const std::vector<std::string> clips = expandClipPaths(a.clips);
    std::vector<std::string> inputs = clips;
    for (const NamedDevice &d : devices) inputs.insert(inputs.end(), {d.profilePath, d.motorPath});
    checkOutputs({a.json}, inputs);
    if (!a.report.empty()) checkReportTarget(a.report, inputs);

    BatchResult batch;
    {
        Progress progress("checking");
        batch = checkBatch(clips, devices, options, a.jobs,
                           [&](std::size_t done, std::size_t total) {
                               progress.update(static_cast<double>(done), static_cast<double>(total));
                           });
    }
    const bool single = batch.cells.size() == 1;
    if (single && !batch.cells[0].checked) throw InputError(batch.cells[0].error);

    StagedOutputs outputs(inputs);
    if (!a.json.empty()) {
        outputs.add(a.json, [&](OutputSink &out) {
            const json doc = single ? clipCheckJson(batch.cells[0].check) : batchSummaryJson(batch);
            out.write(doc.dump(2) + "\n");
        });
    }
    if (!a.report.empty()) addCheckReport(outputs, a.report, batch);
    outputs.commit();

    std::FILE *text = textStreamFor({a.json});
    if (single) {
        printCheck(text, batch.cells[0].check);
        printSpread(text, batch.cells[0].check);
    } else {
        printBatch(text, batch);
    }
    if (batch.failures() > 0) {
        for (const BatchCell &cell : batch.cells) {
            if (cell.checked) continue;
            throw InputError(std::to_string(batch.failures()) + " of " +
                             std::to_string(batch.cells.size()) +
                             " checks could not be made; the first: " + cell.error);
        }
    }
    // A maker ships every unit: under --strict a warning on any unit counts.
    const bool anyUnitWarns = std::any_of(batch.cells.begin(), batch.cells.end(), [](const BatchCell &c) {
        return c.checked && !c.check.spread.warnings.empty();
    });
    return a.strict && (batch.warnings() > 0 || anyUnitWarns) ? 1 : 0;
}

}  // namespace

Command addCheckCommand(CLI::App &app) {
    auto a = std::make_shared<CheckArgs>();
    auto *check = app.add_subcommand(
        "check",
        "will each clip be felt, and felt as meant? Renders and simulates every event on each "
        "device and warns of events too weak to feel, clicks that buzz, events that fuse, levels "
        "that cannot be told apart, displacement beyond the motor's limit and lost shapes. Exit "
        "status 0 when checked (with or without warnings), 2 when a clip cannot be checked, 1 "
        "with --strict when any warning was found");
    check->add_option("CLIP", a->clips, "clip files, or directories of them")->required();
    addDeviceOptions(*check, a->device);
    check->add_option("--device", a->devices,
                      "a device as NAME=PROFILE,MOTOR, repeatable (an empty file is the built-in "
                      "one); instead of -p and -m");
    addJsonOption(*check, a->json,
                  "every figure and warning (of every clip on every device, for several)");
    check->add_flag("--keep-order", a->keepOrder,
                    "events reach the library in the file's order, as render --keep-order");
    check->add_flag("--strict", a->strict,
                    "exit with status 1 when any warning was found (for CI), with --spread on any unit");
    check->add_flag("--spread", a->spread,
                    "also check on 27 units whose resonance (+-5 %), Q (+-20 %) and moving mass "
                    "(+-10 %) vary, with the profile tuned for the nominal motor, and give each "
                    "warning's share of units (27 times the work)");
    check->add_option("--report", a->report,
                      "directory for summary.json and index.html (a table clip x device and a "
                      "picture per clip); made if missing");
    addRangedOption(*check, "-j,--jobs", a->jobs, "threads", 1, 1024, "",
                    "one per core")
        ->check(inRange(1, 1024));
    addSimulationOptions(*check, a->simulation);
    return {check, [a] { return runCheck(*a); }};
}

}  // namespace qvx_toolkit::cli
