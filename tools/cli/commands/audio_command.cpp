#include "tools/cli/commands/audio_command.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/audio/clip_from_audio.h"
#include "toolkit/audio/sound_file.h"
#include "toolkit/clip/input_error.h"
#include "toolkit/android/android_clips.h"
#include "toolkit/clip/json_input.h"
#include "toolkit/clip_files/clip_save.h"
#include "toolkit/device/device_files.h"
#include "tools/cli/commands/common_options.h"
#include "toolkit/output/output_files.h"
#include "toolkit/plot/audio_clip_plot.h"
#include "toolkit/plot/plot_file.h"

namespace qvx_toolkit::cli {

namespace {

struct AudioArgs {
    std::string sound, output, format, plot, band;
    DeviceArgs device;  // for an output whose levels are the device's
    bool transientsOnly = false, continuousOnly = false, explain = false;
    AudioClipOptions options;
    std::optional<int> duration;
};

// "LO-HI" in Hz; either edge may be left out ("-4000", "200-").
void parseBand(const std::string &text, AudioClipOptions &o) {
    // The first dash splits the text, so "80-4000" gives 80 and 4000, "-4000" gives 0 and 4000,
    // and "200-" gives 200 and 0. In "80--5" the second edge is "-5", which is refused as
    // negative.
    const auto dash = text.find('-');
    auto edge = [&](const std::string &s) -> double {
        if (s.empty()) return 0;
        std::size_t used = 0;
        double v = 0;
        try {
            v = std::stod(s, &used);
        } catch (const std::exception &) {
            used = 0;
        }
        // std::stod stops at the first character it cannot use: "80x" leaves `used` at 2 of 3 and
        // is refused. After an exception `used` is 0, which cannot equal the size of a non-empty
        // text. Writing !(v >= 0) instead of v < 0 also refuses NaN, which std::stod accepts as a
        // word.
        if (used != s.size() || !(v >= 0)) {
            throw InputError("--band: " + text + " is not a band; write LO-HI in Hz, e.g. 80-4000");
        }
        return v;
    };
    if (dash == std::string::npos) {
        throw InputError("--band: " + text + " is not a band; write LO-HI in Hz, e.g. 80-4000");
    }
    o.bandLowHz = edge(text.substr(0, dash));
    o.bandHighHz = edge(text.substr(dash + 1));
}

// How the file's channels became one, as --explain says it.
std::string channelMixText(const Sound &sound) {
    if (sound.channels == 1) return "1 channel";
    std::string weights;
    bool mean = true;
    for (double w : sound.weights) {
        weights += (weights.empty() ? "" : ", ") + formatNumber(std::round(w * 1000.0) / 1000.0);
        mean &= std::fabs(w - 1.0 / sound.channels) < 5e-4;
    }
    return std::to_string(sound.channels) + " channels mixed to one " +
           (mean ? std::string("(their mean)")
                 : "by their principal component, weights " + weights +
                       " (a negative weight: that channel is opposite in phase)");
}

int runFromAudio(AudioArgs a) {
    const ClipFormatInfo &format = clipFormatForOutput(a.output, a.format);
    if (!a.plot.empty()) checkPlotTarget(a.plot);
    const std::vector<std::string> outputs{a.output, a.plot};
    checkOutputs(outputs, {a.sound, a.device.profile, a.device.motor});
    if (a.transientsOnly) a.options.layers = AudioLayers::TransientsOnly;
    if (a.continuousOnly) a.options.layers = AudioLayers::ContinuousOnly;
    if (!a.band.empty()) parseBand(a.band, a.options);
    if (a.duration) a.options.durationMs = *a.duration;

    Sound sound = readSound(a.sound, a.options.durationMs);
    ImportReport report;
    report.warnings = sound.warnings;
    AudioTrace trace;
    const Clip clip = clipFromAudio(sound.samples.data(), sound.samples.size(), sound.rate,
                                    a.options, a.sound, report, a.plot.empty() ? nullptr : &trace);
    ImportReport written;
    const ClipDevice device{[&](int32_t rate) {
        const Device d = loadDevice(a.device.profile, a.device.motor);
        return vibratorFor(*d.profile, d.motor, rate);
    }};
    const std::string bytes = clipFileText(clip, format, written, device);

    StagedOutputs staged({a.sound});
    staged.add(a.output, [&](OutputSink &out) { out.write(bytes); });
    if (!a.plot.empty()) {
        // The part of the sound the clip was made from.
        const auto used = static_cast<std::size_t>(
            static_cast<double>(clip.totalTime) * sound.rate / 1000.0);
        if (sound.samples.size() > used) sound.samples.resize(used);
        staged.add(a.plot, [&](OutputSink &out) {
            writeScene(audioClipPlot(a.sound, sound.samples, sound.rate, clip, trace), out, a.plot);
        });
    }
    staged.commit();

    for (const auto &w : report.warnings) std::fprintf(stderr, "quorvantelix: warning: %s\n", w.c_str());
    // What the file could not keep is said whether asked or not, as convert says it.
    for (const auto &w : written.warnings) {
        std::fprintf(stderr, "quorvantelix: warning: %s: %s\n", a.output.c_str(), w.c_str());
    }
    std::FILE *text = textStreamFor(outputs);
    if (a.explain) {
        std::fprintf(text, "analysis (%s, %s):\n", a.sound.c_str(), channelMixText(sound).c_str());
        for (const auto &n : report.notes) std::fprintf(text, "  %s\n", n.c_str());
        if (!format.cannotKeep.empty()) {
            std::fprintf(text, "  written as %s, which cannot keep %s\n", format.name.c_str(),
                         format.cannotKeep.c_str());
        }
        for (const auto &n : written.notes) std::fprintf(text, "  %s\n", n.c_str());
    }
    std::size_t transients = 0;
    for (const auto &e : clip.events) transients += isContinuousType(e.type) ? 0 : 1;
    std::fprintf(text, "%s: %zu transient(s), %zu continuous event(s), %d ms\n", a.output.c_str(),
                 transients, clip.events.size() - transients, clip.totalTime);
    return 0;
}

}  // namespace

Command addAudioCommand(CLI::App &app) {
    auto a = std::make_shared<AudioArgs>();
    // Other clip commands may hang under the same word.
    CLI::App *clipApp = nullptr;
    try {
        clipApp = app.get_subcommand("clip");
    } catch (const CLI::OptionNotFound &) {
        clipApp = app.add_subcommand("clip", "make clips");
        clipApp->require_subcommand(1);
    }
    auto *cmd = clipApp->add_subcommand(
        "from-audio",
        "make a clip from a sound: transients at its onsets, continuous events following its "
        "loudness and brightness");
    cmd->add_option("SOUND", a->sound, "sound file (WAV, FLAC, OGG, AIFF; any rate; channels mixed)")
        ->required();
    cmd->add_option("-o,--output", a->output,
                    "clip file in the format its name says: " + clipSuffixList() +
                        " (.xml: the Android haptic file, for the device); - for standard output")
        ->required();
    cmd->add_option("--format", a->format,
                    "the format written to standard output (-o -): " + clipFormatWords() +
                        " (default json)");
    addDeviceOptions(*cmd, a->device);
    auto *tOnly = cmd->add_flag("--transients-only", a->transientsOnly, "transients only");
    auto *cOnly = cmd->add_flag("--continuous-only", a->continuousOnly, "continuous events only");
    tOnly->excludes(cOnly);
    cmd->add_option("--sensitivity", a->options.sensitivity,
                    "onset sensitivity, 0-100 % (default 50): higher finds fainter onsets");
    cmd->add_option("--min-gap", a->options.minGapMs,
                    "least time between two transients, ms, at least 20 (default " + formatNumber(kDefaultMinGapMs) + ", and " + formatNumber(kDefaultPulseGapMs) + " between pulses of a noise)");
    cmd->add_option("--smoothing", a->options.smoothingMs,
                    "smoothing of the level and brightness curves, ms (default " +
                        formatNumber(kDefaultSmoothingMs) + ")");
    cmd->add_option("--band", a->band, "listen to this band only, LO-HI in Hz (e.g. 80-4000)");
    cmd->add_option("--duration", a->duration,
                    "use the sound's first MS ms (and make the clip that long)");
    cmd->add_option("--plot", a->plot, "plot of the sound and the clip (.svg or .png)");
    cmd->add_flag("--explain", a->explain, "say how the clip was derived");
    return {cmd, [a] { return runFromAudio(*a); }};
}

}  // namespace qvx_toolkit::cli
