#include "tools/cli/commands/clip_input.h"

#include <cstdio>

#include "toolkit/android/android_clips.h"
#include "toolkit/clip/input_error.h"
#include "toolkit/device/device_files.h"
#include "toolkit/clip_files/clip_files.h"

namespace qvx_toolkit::cli {

namespace {

void printWarnings(const ImportReport &report) {
    for (const auto &w : report.warnings) {
        std::fprintf(stderr, "quorvantelix: warning: %s\n", w.c_str());
    }
}

void printExplain(const ImportReport &report, const Clip &clip, std::FILE *notes) {
    std::fprintf(notes, "conversion (%s):\n", report.format.c_str());
    for (const auto &n : report.notes) std::fprintf(notes, "  %s\n", n.c_str());
    if (!clip.events.empty() && clip.events[0].type == kTypeFixedWave) {
        std::fprintf(notes,
                     "  the first event's type code 10000 takes the fixed-wave path: 36000 silent "
                     "samples\n");
    }
}

}  // namespace

Clip loadClipFor(const ClipArgs &a, ImportReport &report, std::FILE *notes,
                 const Device *device) {
    ClipOptions options;
    if (a.rate) options.rate = *a.rate;
    if (a.duration) options.durationMs = *a.duration;
    options.keepOrder = a.keepOrder;
    if (a.clip.empty() == a.android.empty()) {
        throw InputError(a.clip.empty() ? "give a clip file or --android (see --help)"
                                        : "give a clip file or --android, not both");
    }
    // The device is loaded only for a clip that plays through its Vibrator.
    const auto vibrator = [&](int32_t rate) {
        const Device loaded = device ? Device{} : loadDevice(a.device.profile, a.device.motor);
        const Device &d = device ? *device : loaded;
        return vibratorFor(*d.profile, d.motor, rate);
    };
    Clip clip = a.android.empty()
                    ? loadClip(a.clip, options, report, ClipDevice{vibrator})
                    : androidCompositionClip(a.android, vibrator(a.rate ? *a.rate : kDefaultRate),
                                             options, report);
    printWarnings(report);
    if (a.explain) printExplain(report, clip, notes);
    return clip;
}

void addAndroidOption(CLI::App &command, ClipArgs &a) {
    command.add_option("--android", a.android,
                       "an Android composition in place of CLIP, e.g. \"CLICK 1.0; delay 50; "
                       "QUICK_RISE 0.5\"");
}

}  // namespace qvx_toolkit::cli
