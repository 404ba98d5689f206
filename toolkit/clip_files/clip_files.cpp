#include "toolkit/clip_files/clip_files.h"

#include <algorithm>
#include <filesystem>

#include "toolkit/clip/file_names.h"
#include "toolkit/clip/input_error.h"

namespace qvx_toolkit {

namespace fs = std::filesystem;

const ClipFormatInfo *clipFormatWithSuffix(const std::string &path) {
    const std::string ext = lowerExtension(path);
    for (const ClipFormatInfo &f : clipFormats()) {
        if (std::find(f.suffixes.begin(), f.suffixes.end(), ext) != f.suffixes.end()) return &f;
    }
    return nullptr;
}

namespace {

std::string joined(const std::vector<std::string> &items, const std::string &last) {
    std::string s;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) s += i + 1 == items.size() ? last : ", ";
        s += items[i];
    }
    return s;
}

std::string contentList() {
    std::vector<std::string> kinds;
    for (const ClipFormatInfo &f : clipFormats()) kinds.push_back(f.name + " (" + f.recognisedBy + ")");
    return joined(kinds, " or ");
}

}  // namespace

std::string clipSuffixList() {
    std::vector<std::string> suffixes;
    for (const ClipFormatInfo &f : clipFormats()) {
        suffixes.insert(suffixes.end(), f.suffixes.begin(), f.suffixes.end());
    }
    return joined(suffixes, ", ");
}

std::string clipFormatWords() {
    std::vector<std::string> words;
    for (const ClipFormatInfo &f : clipFormats()) words.push_back(f.word);
    return joined(words, ", ");
}

ClipText readClipText(const std::string &path) {
    return ClipText(path, readFileBytes(path));
}

const ClipFormatInfo &clipFormatOf(const ClipText &content) {
    const ClipFormatInfo *bySuffix = clipFormatWithSuffix(content.path);
    if (bySuffix && bySuffix->suffixDecides) return *bySuffix;
    for (const ClipFormatInfo &f : clipFormats()) {
        if (f.recognises(content)) return f;
    }
    // Anything but markup was meant as JSON: its parser says what is wrong.
    const std::size_t first = content.text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    const bool markup = first != std::string::npos && content.text[first] == '<';
    if (!content.document() && !markup) {
        std::string blanked = content.text;
        blankTrailingCommas(blanked);
        (void)parseJsonText(blanked, content.path);  // throws the JSON's own error
    }
    throw InputError(content.path + ": unknown clip format; expected " + contentList());
}

bool isClipPath(const std::string &path) { return clipFormatWithSuffix(path) != nullptr; }

std::vector<std::string> expandClipPaths(const std::vector<std::string> &paths) {
    std::vector<std::string> clips;
    for (const std::string &p : paths) {
        std::error_code ec;
        if (!fs::is_directory(p, ec)) {
            clips.push_back(p);  // a missing file is the clip's own error, reported per cell
            continue;
        }
        std::vector<std::string> found;
        for (auto it = fs::recursive_directory_iterator(p, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file(ec) && isClipPath(it->path().string())) {
                found.push_back(it->path().string());
            }
        }
        if (ec) throw FileError(p + ": cannot read: " + ec.message(), ec.value());
        if (found.empty()) {
            throw InputError(p + ": no clips (" + clipSuffixList() + ") in the directory");
        }
        std::sort(found.begin(), found.end());
        clips.insert(clips.end(), found.begin(), found.end());
    }
    return clips;
}

Clip loadClip(const ClipText &content, const ClipOptions &options, ImportReport &report,
              const ClipDevice &device) {
    return clipFormatOf(content).read(content, options, device, report);
}

Clip loadClip(const std::string &path, const ClipOptions &options, ImportReport &report,
              const ClipDevice &device) {
    return loadClip(readClipText(path), options, report, device);
}

Clip importClip(const json &doc, const std::string &path, ImportReport &report) {
    const ClipText content = ClipText::ofDocument(path, doc);
    const ClipFormatInfo &format = clipFormatOf(content);
    if (!format.importDocument) throw InputError(path + ": not a JSON clip format");
    return format.importDocument(doc, path, report);
}

std::string clipFileText(const Clip &clip, const ClipFormatInfo &format, ImportReport &written,
                         const ClipDevice &device) {
    return format.write(clip, device, written);
}

}  // namespace qvx_toolkit
