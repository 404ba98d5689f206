#include "tools/cli/commands/convert_command.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "tools/cli/commands/clip_input.h"
#include "toolkit/android/android_clips.h"
#include "toolkit/clip_files/clip_save.h"
#include "tools/cli/commands/common_options.h"
#include "toolkit/device/device_files.h"
#include "toolkit/output/output_files.h"

namespace qvx_toolkit::cli {

namespace {

struct ConvertArgs : ClipArgs {
    std::string output;
    std::string format;  // --format, for standard output
};

int runConvert(const ConvertArgs &a) {
    // Refused before anything is read: the name says what is written.
    const ClipFormatInfo &format = clipFormatForOutput(a.output, a.format);
    checkOutputs({a.output}, {a.clip, a.device.profile, a.device.motor});
    std::FILE *text = textStreamFor({a.output});
    ImportReport report;
    const Clip clip = loadClipFor(a, report, text);
    // A format whose levels are the device's is written for the device.
    const ClipDevice device{[&](int32_t rate) {
        const Device d = loadDevice(a.device.profile, a.device.motor);
        return vibratorFor(*d.profile, d.motor, rate);
    }};
    // A file of the output's own format that can be written again as itself
    // (a vibration file) stays itself.
    std::optional<ClipText> source;
    if (a.android.empty()) source = readClipText(a.clip);
    ImportReport written;
    saveClip(clip, a.output, {a.clip}, written, a.format, device, source ? &*source : nullptr);
    // What the file could not keep of this clip is said whether asked or not.
    for (const auto &w : written.warnings) {
        std::fprintf(stderr, "quorvantelix: warning: %s: %s\n", a.output.c_str(), w.c_str());
    }
    if (a.explain) {
        std::fprintf(text, "written as %s%s%s\n", format.name.c_str(),
                     format.cannotKeep.empty() ? "" : ", which cannot keep ",
                     format.cannotKeep.c_str());
        for (const auto &n : written.notes) std::fprintf(text, "  %s\n", n.c_str());
    }
    return 0;
}

}  // namespace

Command addConvertCommand(CLI::App &app) {
    auto a = std::make_shared<ConvertArgs>();
    auto *convert = app.add_subcommand(
        "convert", "convert a clip to another format, as the library receives it");
    convert->add_option("CLIP", a->clip,
                        "clip file, also Android vibration XML (- for standard input)");
    addAndroidOption(*convert, *a);
    convert->add_option("-o,--output", a->output,
                        "clip file in the format its name says: " + clipSuffixList() +
                            " (.xml: the Android haptic file, for the device); - for standard "
                            "output")
        ->required();
    convert->add_option("--format", a->format,
                        "the format written to standard output (-o -): " + clipFormatWords() +
                            " (default json)");
    addDeviceOptions(*convert, a->device);
    addRangedOption(*convert, "--rate", a->rate, "output rate", kMinRate, kMaxRate, "Hz",
                    "the clip's, else 24000");
    addRangedOption(*convert, "--duration", a->duration, "clip length", 1, kMaxClipMs, "ms",
                    "the last event's end");
    convert->add_flag("--explain", a->explain, "say how the clip was converted");
    convert->add_flag("--keep-order", a->keepOrder,
                   "keep the events in the file's order (by default transients are stored "
                   "before continuous events, so overlapping events mix as written)");
    return {convert, [a] { return runConvert(*a); }};
}

}  // namespace qvx_toolkit::cli
