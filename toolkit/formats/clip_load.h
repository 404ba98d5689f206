// From a file on disk to a clip the library can take: the format is told
// from the file, the importer of that format reads it, and one finishing
// step readies any clip for the library (curve pieces, clip length, rate).
#pragma once

#include <optional>
#include <string>

#include "toolkit/clip/clip.h"
#include "toolkit/clip/json_input.h"

namespace qvx_toolkit {

enum class ClipFormat { Project, Ahap, Haptic };

// By extension (.json, .ahap, .haptic), else by the document's top-level keys.
ClipFormat detectClipFormat(const std::string &path, const json &doc);

struct ClipOptions {
    std::optional<int32_t> durationMs;  // --duration
    std::optional<int32_t> rate;        // --rate
    bool keepOrder = false;             // --keep-order: events in the order given
    // What the user calls them, for messages: the tool's options, or the
    // arguments of another front end.
    std::string durationName = "--duration";
    std::string rateName = "--rate";
};

// Imports a parsed document in the format detectClipFormat finds.
Clip importClip(const json &doc, const std::string &path, ImportReport &report);

// Reads, imports and finishes a clip: curves split to 64-point pieces,
// curves of fewer than two points dropped, events ordered for mixing
// (unless `keepOrder`), clip length and rate settled and
// checked. Every refusal is an InputError.
Clip loadClip(const std::string &path, const ClipOptions &options, ImportReport &report);

// The finishing step alone, for clips built in memory.
void finishClip(Clip &clip, const std::string &path, const ClipOptions &options,
                ImportReport &report);

}  // namespace qvx_toolkit
