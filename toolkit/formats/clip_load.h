// From a JSON clip document to a clip the library can take: the importer of
// its format reads it, and one finishing step readies any clip for the
// library (curve pieces, clip length, rate). Which format a file is in is
// the registry's to say (toolkit/clip_files).
#pragma once

#include <optional>
#include <string>

#include "toolkit/clip/clip.h"
#include "toolkit/clip/json_input.h"

namespace qvx_toolkit {

struct ClipOptions {
    std::optional<int32_t> durationMs;  // --duration
    std::optional<int32_t> rate;        // --rate
    bool keepOrder = false;             // --keep-order: events in the order given
    // What the user calls them, for messages: the tool's options, or the
    // arguments of another front end.
    std::string durationName = "--duration";
    std::string rateName = "--rate";
};

// A JSON format's importer: the parsed document read into a clip.
using JsonClipImport = Clip (*)(const json &doc, const std::string &path, ImportReport &report);

// Parses `text` (the content of `path`), imports it with `import` and
// finishes the clip: curves split to 64-point pieces, curves of fewer than
// two points dropped, events ordered for mixing (unless `keepOrder`), clip
// length and rate settled and checked. Every refusal is an InputError.
// `parsed`: the document when the caller has it already.
Clip readJsonClip(const std::string &path, std::string text, JsonClipImport import,
                  const ClipOptions &options, ImportReport &report,
                  const json *parsed = nullptr);

// The finishing step alone, for clips built in memory.
void finishClip(Clip &clip, const std::string &path, const ClipOptions &options,
                ImportReport &report);

}  // namespace qvx_toolkit
