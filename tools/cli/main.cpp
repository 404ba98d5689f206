// quorvantelix: renders haptic clips through the library as a device's
// haptics service would, and builds and checks device profiles.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "common/input_error.h"
#include "import/clip_load.h"
#include "profile/default_actuator.h"
#include "output/output_files.h"
#include "plot/plot_scene.h"
#include "profile/profile_io.h"
#include "render/render.h"
#include "output/signal_stats.h"

using namespace qvx_cli;

namespace {

void printWarnings(const ImportReport& report) {
    for (const auto& w : report.warnings) std::fprintf(stderr, "quorvantelix: warning: %s\n", w.c_str());
}

void printExplain(const ImportReport& report, const Clip& clip) {
    std::printf("conversion (%s):\n", report.format.c_str());
    for (const auto& n : report.notes) std::printf("  %s\n", n.c_str());
    if (!clip.events.empty() && clip.events[0].type == kTypeFixedWave) {
        std::printf("  the first event's type code 10000 takes the fixed-wave path: 36000 silent samples\n");
    }
}

std::string joinViolations(const std::string& path, const char* what, const std::vector<std::string>& v) {
    if (v.size() == 1) return path + ": not a valid " + what + ": " + v[0];
    std::string msg = path + ": not a valid " + what + " (" + std::to_string(v.size()) + " problems):";
    for (const auto& s : v) msg += "\n  " + s;
    return msg;
}

// What the library is given must keep the records' contract; a breach is the
// user's to fix, not a call for the library to refuse.
ProfilePtr loadCheckedProfile(const std::string& path) {
    ProfilePtr p = loadProfile(path);
    auto v = checkProfile(*p);
    if (!v.empty()) throw InputError(joinViolations(path, "device profile", v));
    return p;
}

LmpPara loadCheckedMotor(const std::string& path) {
    LmpPara m = loadMotor(path);
    auto v = checkMotor(m);
    if (!v.empty()) throw InputError(joinViolations(path, "motor record", v));
    return m;
}

std::string describeEvent(const Clip& clip, int index) {
    const auto& e = clip.events.at(static_cast<std::size_t>(index));
    return "event " + std::to_string(index) + " (" + (isContinuousType(e.type) ? "continuous" : "transient") + " at " +
           std::to_string(e.start) + " ms)";
}

struct RenderArgs {
    std::string clip, profile, motor, wav, csv, plot;
    std::optional<int> rate, duration;
    bool log = false, explain = false;
};

int runRender(const RenderArgs& a) {
    if (!a.wav.empty()) checkWavTarget(a.wav);
    if (!a.plot.empty()) checkPlotTarget(a.plot);
    ProfilePtr profile = a.profile.empty() ? defaultProfile() : loadCheckedProfile(a.profile);
    LmpPara motor = a.motor.empty() ? defaultMotor() : loadCheckedMotor(a.motor);
    ClipOptions options;
    if (a.rate) options.rate = *a.rate;
    if (a.duration) options.durationMs = *a.duration;
    ImportReport report;
    Clip clip = loadClip(a.clip, options, report);
    printWarnings(report);
    if (a.explain) printExplain(report, clip);

    RenderResult r = renderClip(clip, *profile, motor, a.log);
    if (r.walk.refused) throw InputError(a.clip + ": the library refused the call: " + r.walk.endReason);

    StagedOutputs outputs;
    if (!a.wav.empty()) outputs.add(a.wav, [&](const std::string& p) { writeWav(p, r.samples, clip.fs); });
    if (!a.csv.empty()) outputs.add(a.csv, [&](const std::string& p) { writeCsv(p, r.samples, clip.fs); });
    if (!a.plot.empty()) {
        outputs.add(a.plot, [&](const std::string& p) { writeScene(driveSignalPlot(a.clip, clip, r), p, a.plot); });
    }
    outputs.commit();

    if (a.wav.empty()) {
        SignalStats st = signalStats(r.samples);
        std::printf("clip: %s (%s), %zu events, %zu intensity and %zu sharpness curve pieces, %d ms\n", a.clip.c_str(),
                    report.format.c_str(), clip.events.size(), clip.intensityCurves.size(), clip.sharpnessCurves.size(),
                    clip.totalTime);
        std::printf("samples: %zu at %d Hz\n", r.samples.size(), clip.fs);
        std::printf("peak: %.6f at %.4f s\n", st.peak, static_cast<double>(st.peakIndex) / clip.fs);
        std::printf("RMS: %.6f\n", st.rms);
        if (r.walk.fixedWave) {
            std::printf("events rendered: none, fixed-wave path (first event type 10000)\n");
        } else {
            std::printf("events rendered: %d of %zu\n", r.walk.eventsRendered, clip.events.size());
        }
        if (r.walk.ended && r.walk.endedAtEvent < 0) {
            std::printf("walk ended before the first event: %s\n", r.walk.endReason.c_str());
        } else if (r.walk.ended) {
            std::printf("walk ended at %s: %s\n", describeEvent(clip, r.walk.endedAtEvent).c_str(), r.walk.endReason.c_str());
        }
    }
    return 0;
}

int runConvert(const std::string& in, const std::string& out, std::optional<int> rate, std::optional<int> duration,
               bool explain) {
    ClipOptions options;
    if (rate) options.rate = *rate;
    if (duration) options.durationMs = *duration;
    ImportReport report;
    Clip clip = loadClip(in, options, report);
    printWarnings(report);
    if (explain) printExplain(report, clip);
    StagedOutputs outputs;
    outputs.add(out, [&](const std::string& p) { writeTextFile(p, dumpReadable(exportProjectClip(clip))); });
    outputs.commit();
    return 0;
}

int runProfileBuild(const std::string& in, const std::string& out) {
    ProfilePtr p = loadCheckedProfile(in);
    StagedOutputs outputs;
    outputs.add(out, [&](const std::string& path) { writeBytesFile(path, profileToBytes(*p)); });
    outputs.commit();
    return 0;
}

int runProfileShow(const std::string& in, bool useDefault, const std::string& jsonOut, const std::string& plot) {
    if (in.empty() == !useDefault) throw InputError("profile show: give a profile file or --default (one of them)");
    if (!plot.empty()) checkPlotTarget(plot);
    ProfilePtr p = useDefault ? defaultProfile() : loadProfile(in);
    const std::string name = useDefault ? std::string("built-in default") : in;
    std::printf("%s\n%s", name.c_str(), profileSummary(*p).c_str());
    auto v = checkProfile(*p);
    for (const auto& s : v) std::fprintf(stderr, "quorvantelix: %s: %s\n", name.c_str(), s.c_str());
    if (!v.empty()) return 2;
    std::printf("  contract: holds\n");
    StagedOutputs outputs;
    if (!jsonOut.empty()) outputs.add(jsonOut, [&](const std::string& path) { writeTextFile(path, dumpReadable(profileToJson(*p))); });
    if (!plot.empty()) outputs.add(plot, [&](const std::string& path) { writeScene(bankPlot("wave bank: " + name, *p), path, plot); });
    outputs.commit();
    return 0;
}

int runMotorBuild(const std::string& in, const std::string& out) {
    LmpPara m = loadCheckedMotor(in);
    StagedOutputs outputs;
    outputs.add(out, [&](const std::string& path) { writeBytesFile(path, motorToBytes(m)); });
    outputs.commit();
    return 0;
}

int runMotorShow(const std::string& in, bool useDefault, const std::string& jsonOut) {
    if (in.empty() == !useDefault) throw InputError("motor show: give a motor file or --default (one of them)");
    LmpPara m = useDefault ? defaultMotor() : loadMotor(in);
    const std::string name = useDefault ? std::string("built-in default") : in;
    std::printf("%s\n%s", name.c_str(), motorSummary(m).c_str());
    auto v = checkMotor(m);
    for (const auto& s : v) std::fprintf(stderr, "quorvantelix: %s: %s\n", name.c_str(), s.c_str());
    if (!v.empty()) return 2;
    std::printf("  contract: holds\n");
    StagedOutputs outputs;
    if (!jsonOut.empty()) outputs.add(jsonOut, [&](const std::string& path) { writeTextFile(path, dumpReadable(motorToJson(m))); });
    outputs.commit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"quorvantelix: render haptic clips to actuator drive signals; build and check device profiles"};
    app.require_subcommand(1);

    RenderArgs ra;
    auto* render = app.add_subcommand("render", "render a clip (project JSON, AHAP or .haptic) to a drive signal");
    render->add_option("CLIP", ra.clip, "clip file")->required();
    render->add_option("-p,--profile", ra.profile, "device profile, .bin or .json (default: built-in)");
    render->add_option("-m,--motor", ra.motor, "motor record, .bin or .json (default: built-in)");
    render->add_option("--rate", ra.rate, "output rate in Hz (default: the clip's, else 24000)");
    render->add_option("--duration", ra.duration, "clip length in ms (default: the last event's end)");
    render->add_option("-o,--output", ra.wav, "WAV file, 32-bit float samples");
    render->add_option("--csv", ra.csv, "CSV file: time in s, sample");
    render->add_option("--plot", ra.plot, "plot of the drive signal, .svg or .png");
    render->add_flag("--log", ra.log, "pass the library's log lines to stderr");
    render->add_flag("--explain", ra.explain, "say how the clip was converted");

    std::string convIn, convOut;
    std::optional<int> convRate, convDuration;
    bool convExplain = false;
    auto* convert = app.add_subcommand("convert", "convert a clip to the project's clip JSON, as the library receives it");
    convert->add_option("CLIP", convIn, "clip file")->required();
    convert->add_option("-o,--output", convOut, "project clip JSON")->required();
    convert->add_option("--rate", convRate, "output rate in Hz");
    convert->add_option("--duration", convDuration, "clip length in ms");
    convert->add_flag("--explain", convExplain, "say how the clip was converted");

    auto* profile = app.add_subcommand("profile", "device profiles");
    profile->require_subcommand(1);
    std::string pbIn, pbOut, psIn, psJson, psPlot;
    bool psDefault = false;
    auto* pbuild = profile->add_subcommand("build", "JSON profile to the binary block a device loads");
    pbuild->add_option("PROFILE", pbIn, "profile JSON")->required();
    pbuild->add_option("-o,--output", pbOut, "profile .bin")->required();
    auto* pshow = profile->add_subcommand("show", "summarise and check a profile");
    pshow->add_option("PROFILE", psIn, "profile .bin or .json");
    pshow->add_flag("--default", psDefault, "the built-in default profile");
    pshow->add_option("--json", psJson, "write the readable JSON form");
    pshow->add_option("--plot", psPlot, "plot of the bank waves, .svg or .png");

    auto* motor = app.add_subcommand("motor", "motor records");
    motor->require_subcommand(1);
    std::string mbIn, mbOut, msIn, msJson;
    bool msDefault = false;
    auto* mbuild = motor->add_subcommand("build", "JSON motor record to its 44-byte binary form");
    mbuild->add_option("MOTOR", mbIn, "motor JSON")->required();
    mbuild->add_option("-o,--output", mbOut, "motor .bin")->required();
    auto* mshow = motor->add_subcommand("show", "summarise and check a motor record");
    mshow->add_option("MOTOR", msIn, "motor .bin or .json");
    mshow->add_flag("--default", msDefault, "the built-in default motor");
    mshow->add_option("--json", msJson, "write the readable JSON form");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "quorvantelix: %s (see --help)\n", e.what());
        return 2;
    }

    try {
        if (*render) return runRender(ra);
        if (*convert) return runConvert(convIn, convOut, convRate, convDuration, convExplain);
        if (*pbuild) return runProfileBuild(pbIn, pbOut);
        if (*pshow) return runProfileShow(psIn, psDefault, psJson, psPlot);
        if (*mbuild) return runMotorBuild(mbIn, mbOut);
        if (*mshow) return runMotorShow(msIn, msDefault, msJson);
    } catch (const InputError& e) {
        std::fprintf(stderr, "quorvantelix: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvantelix: internal error: %s\n", e.what());
        return 1;
    }
    return 0;
}
