#include "toolkit/clip_files/clip_formats.h"

namespace qvx_toolkit {

ClipText ClipText::ofDocument(std::string path, json document) {
    ClipText c(std::move(path), "");
    c.document_ = std::move(document);
    c.parsed_ = true;
    return c;
}

const json *ClipText::document() const {
    if (!parsed_) {
        parsed_ = true;
        std::string blanked = text;
        blankTrailingCommas(blanked);
        // Recognising only: a malformed document is reported by its reader.
        json doc = json::parse(blanked, nullptr, false);
        if (!doc.is_discarded()) document_ = std::move(doc);
    }
    return document_ ? &*document_ : nullptr;
}

const std::vector<ClipFormatInfo> &clipFormats() {
    // AHAP and .haptic before the project clip: a document with "Pattern"
    // or "signals" is theirs even when it also holds "events".
    static const std::vector<ClipFormatInfo> formats = [] {
        std::vector<ClipFormatInfo> f{ahapFormat(), hapticFormat(), projectClipFormat()};
#ifdef QVX_TOOLKIT_HAVE_ANDROID
        f.push_back(androidVibrationFormat());
#endif
        return f;
    }();
    return formats;
}

}  // namespace qvx_toolkit
