#include "tools/cli/commands/convert_command.h"

#include <cstdio>
#include <memory>
#include <string>

#include "tools/cli/commands/clip_input.h"
#include "toolkit/android/android_clips.h"
#include "toolkit/clip/file_names.h"
#include "tools/cli/commands/common_options.h"
#include "toolkit/device/device_files.h"
#include "toolkit/formats/project_clip.h"
#include "toolkit/output/output_files.h"

namespace qvx_toolkit::cli {

namespace {

struct ConvertArgs : ClipArgs {
    std::string output;
};

int runConvert(const ConvertArgs &a) {
    checkOutputs({a.output}, {a.clip, a.device.profile, a.device.motor});
    ImportReport report;
    Clip clip = loadClipFor(a, report, textStreamFor({a.output}));
    StagedOutputs outputs({a.clip});
    std::string xml;
    if (lowerExtension(a.output) == ".xml") {
        // A vibration file stays itself; any other clip becomes the version
        // 2 haptic file, for the device (its map gives the amplitudes).
        ImportReport written;
        if (a.android.empty() && isAndroidInput(a)) {
            xml = androidFileAsXml(a.clip);
        } else {
            const Device device = loadDevice(a.device.profile, a.device.motor);
            xml = clipAsHapticFileV2(clip, vibratorFor(*device.profile, device.motor, clip.fs),
                                     written);
        }
        // What the file cannot keep is said whether asked or not.
        for (const auto &w : written.warnings) {
            std::fprintf(stderr, "quorvantelix: warning: %s: %s\n", a.output.c_str(), w.c_str());
        }
        if (a.explain) {
            for (const auto &n : written.notes) {
                std::fprintf(textStreamFor({a.output}), "  %s\n", n.c_str());
            }
        }
        outputs.add(a.output, [&](OutputSink &out) { out.write(xml); });
    } else {
        outputs.add(a.output,
                    [&](OutputSink &out) { out.write(dumpReadable(exportProjectClip(clip))); });
    }
    outputs.commit();
    return 0;
}

}  // namespace

Command addConvertCommand(CLI::App &app) {
    auto a = std::make_shared<ConvertArgs>();
    auto *convert = app.add_subcommand(
        "convert", "convert a clip to the project's clip JSON, as the library receives it");
    convert->add_option("CLIP", a->clip,
                        "clip file, also Android vibration XML (- for standard input)");
    addAndroidOption(*convert, *a);
    convert->add_option("-o,--output", a->output,
                        "project clip JSON, or .xml: the Android haptic file (- for standard "
                        "output: JSON)")
        ->required();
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
