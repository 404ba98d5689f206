// The JSON clip formats' rows: project clip, AHAP and .haptic, each read by
// its importer through the one JSON reader and written by its exporter.
#include <string>
#include <vector>

#include "toolkit/clip_files/clip_formats.h"
#include "toolkit/formats/ahap_import.h"
#include "toolkit/formats/clip_export.h"
#include "toolkit/formats/haptic_import.h"
#include "toolkit/formats/project_clip.h"

namespace qvx_toolkit {

namespace {

template <JsonClipImport import>
Clip readAs(const ClipText &content, const ClipOptions &options, const ClipDevice &,
            ImportReport &report) {
    return readJsonClip(content.path, content.text, import, options, report,
                        content.parsedDocument());
}

bool holdsKey(const ClipText &content, const char *key) {
    const json *doc = content.document();
    return doc && doc->is_object() && doc->contains(key);
}

}  // namespace

ClipFormatInfo ahapFormat() {
    ClipFormatInfo f;
    f.name = "AHAP";
    f.word = "ahap";
    f.suffixes = {".ahap"};
    f.recognises = [](const ClipText &c) { return holdsKey(c, "Pattern"); };
    f.recognisedBy = "JSON with \"Pattern\"";
    f.read = readAs<importAhap>;
    f.importDocument = importAhap;
    f.write = [](const Clip &clip, const ClipDevice &, ImportReport &written) {
        return dumpReadable(exportAhap(clip, written.warnings));
    };
    f.cannotKeep =
        "negative intensity or sharpness (AHAP's values are 0..1) and fixed-wave events; a "
        "transient under a curve only as near its level as AHAP's controls allow";
    return f;
}

ClipFormatInfo hapticFormat() {
    ClipFormatInfo f;
    f.name = ".haptic";
    f.word = "haptic";
    f.suffixes = {".haptic"};
    f.recognises = [](const ClipText &c) { return holdsKey(c, "signals"); };
    f.recognisedBy = "JSON with \"signals\"";
    f.read = readAs<importHaptic>;
    f.importDocument = importHaptic;
    f.write = [](const Clip &clip, const ClipDevice &, ImportReport &written) {
        return dumpReadable(exportHaptic(clip, written.warnings));
    };
    f.cannotKeep =
        "overlapping continuous events (one signal: each plays from its start on), negative "
        "levels and fixed-wave events";
    return f;
}

ClipFormatInfo projectClipFormat() {
    ClipFormatInfo f;
    f.name = "project clip";
    f.word = "json";
    f.suffixes = {".json"};
    f.suffixDecides = false;  // AHAP and .haptic files are JSON too, often named so
    f.recognises = [](const ClipText &c) { return holdsKey(c, "events"); };
    f.recognisedBy = "JSON with \"events\"";
    f.read = readAs<importProjectClip>;
    f.importDocument = importProjectClip;
    f.write = [](const Clip &clip, const ClipDevice &, ImportReport &) {
        return dumpReadable(exportProjectClip(clip));
    };
    return f;
}

}  // namespace qvx_toolkit
