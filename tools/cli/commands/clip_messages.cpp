/*
 * Prints an import report: warnings to standard error, so they stay out of piped output, and the
 * conversion notes to standard output, with an extra line when the clip's first event is a fixed
 * wave.
 */
#include "commands/clip_messages.h"

#include <cstdio>

namespace qvx_cli {

void printWarnings(const ImportReport &report) {
    for (const auto &w : report.warnings) {
        std::fprintf(stderr, "quorvantelix: warning: %s\n", w.c_str());
    }
}

void printExplain(const ImportReport &report, const Clip &clip) {
    std::printf("conversion (%s):\n", report.format.c_str());
    for (const auto &n : report.notes) std::printf("  %s\n", n.c_str());
    if (!clip.events.empty() && clip.events[0].type == kTypeFixedWave) {
        std::printf(
            "  the first event's type code 10000 takes the fixed-wave path: 36000 silent "
            "samples\n");
    }
}

}  // namespace qvx_cli
