#include "commands/clip_input.h"

#include <cstdio>

#include "formats/clip_load.h"

namespace qvx_cli {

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

Clip loadClipFor(const ClipArgs &a, ImportReport &report, std::FILE *notes) {
    ClipOptions options;
    if (a.rate) options.rate = *a.rate;
    if (a.duration) options.durationMs = *a.duration;
    options.keepOrder = a.keepOrder;
    Clip clip = loadClip(a.clip, options, report);
    printWarnings(report);
    if (a.explain) printExplain(report, clip, notes);
    return clip;
}

}  // namespace qvx_cli
