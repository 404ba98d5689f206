// Every clip format the toolkit reads and writes, in one table: its name,
// its suffixes, how its content is recognised, its reader, its writer and
// what the writer cannot keep. Front ends never name a format themselves:
// they go through clip_files.h, which consults this table.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "android/core/vibrator.h"
#include "toolkit/clip/clip.h"
#include "toolkit/clip/json_input.h"
#include "toolkit/formats/clip_load.h"

namespace qvx_toolkit {

// The device a clip plays on, for the formats whose levels are the device's
// own (the platform's vibration files): asked for only when such a file is
// read or written, at the clip's rate. Empty: the built-in device.
struct ClipDevice {
    std::function<qvx_android::Vibrator(int32_t rate)> vibrator;
};

// A file's content as it is recognised: its text and, when the text is
// JSON (trailing commas allowed), the document, parsed once when first asked.
class ClipText {
  public:
    ClipText(std::string path, std::string text) : path(std::move(path)), text(std::move(text)) {}
    // A document parsed already, without its text.
    static ClipText ofDocument(std::string path, json document);

    std::string path;
    std::string text;

    // nullptr when the text is not a JSON document.
    const json *document() const;
    // The document if it has been parsed, so that a reader need not again.
    const json *parsedDocument() const { return parsed_ && document_ ? &*document_ : nullptr; }

  private:
    mutable std::optional<json> document_;
    mutable bool parsed_ = false;
};

struct ClipFormatInfo {
    std::string name;                   // for messages: "AHAP"
    std::string word;                   // what --format takes: "ahap"
    std::vector<std::string> suffixes;  // lower case, with the dot; the first is the one to write
    // Whether a file with one of the suffixes is this format whatever it
    // holds; where not (.json holds any of the JSON formats), the content
    // decides.
    bool suffixDecides = true;
    // Read for each device apart, its levels being the device's own.
    bool playsPerDevice = false;
    bool (*recognises)(const ClipText &content) = nullptr;
    std::string recognisedBy;  // what `recognises` looks for, for messages: "JSON with \"Pattern\""
    // The clip read and finished; InputError naming the file.
    Clip (*read)(const ClipText &content, const ClipOptions &options, const ClipDevice &device,
                 ImportReport &report) = nullptr;
    // For the JSON formats: the document's importer, unfinished.
    JsonClipImport importDocument = nullptr;
    // The file's bytes; `written.warnings` says what of this clip the file
    // could not keep, `written.notes` how it was written.
    std::string (*write)(const Clip &clip, const ClipDevice &device,
                         ImportReport &written) = nullptr;
    // A file of this format written again as itself, unchanged in meaning
    // (nullptr: through the clip, as any other).
    std::string (*rewrite)(const ClipText &content) = nullptr;
    // What the writer cannot keep of every clip, for help texts and docs.
    std::string cannotKeep;
};

// In the order their content is tested: the first that recognises a file
// reads it.
const std::vector<ClipFormatInfo> &clipFormats();

// Rows, one per format, in the format's own files.
ClipFormatInfo ahapFormat();
ClipFormatInfo hapticFormat();
ClipFormatInfo projectClipFormat();
ClipFormatInfo androidVibrationFormat();  // only where the platform's files are built

}  // namespace qvx_toolkit
