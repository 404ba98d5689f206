#include "toolkit/clip_files/clip_save.h"

#include "toolkit/output/output_files.h"

#include "toolkit/clip/file_names.h"
#include "toolkit/clip/input_error.h"
#include "toolkit/output/output_target.h"

namespace qvx_toolkit {

namespace {

bool isStream(const std::string &path) {
    try {
        return planOutput(path).kind != OutputTarget::Kind::Replace;
    } catch (const FileError &) {
        return false;  // written as a file, where its own error is met
    }
}

}  // namespace

const ClipFormatInfo &clipFormatForOutput(const std::string &path, const std::string &word) {
    const bool stream = path == kStandardInput || (lowerExtension(path).empty() && isStream(path));
    const ClipFormatInfo *byWord = nullptr;
    // A stream takes the project clip unless told otherwise.
    const std::string wanted = word.empty() && stream ? "json" : word;
    for (const ClipFormatInfo &f : clipFormats()) {
        if (f.word == wanted) byWord = &f;
    }
    if (!word.empty() && !byWord) {
        throw InputError("--format: " + word + " is not a clip format; valid: " +
                         clipFormatWords());
    }
    if (stream) return *byWord;
    const ClipFormatInfo *bySuffix = clipFormatWithSuffix(path);
    if (!bySuffix) {
        throw InputError(path + ": unknown clip format to write; valid: " + clipSuffixList());
    }
    if (byWord && byWord != bySuffix) {
        throw InputError("--format: " + word + " disagrees with " + path + ", whose name says " +
                         bySuffix->name + "; --format is for standard output (-o -)");
    }
    return *bySuffix;
}


void saveClip(const Clip &clip, const std::string &path, const std::vector<std::string> &inputs,
              std::vector<std::string> &notes, const std::string &word, const ClipDevice &device,
              const ClipText *source) {
    const ClipFormatInfo &format = clipFormatForOutput(path, word);
    std::string bytes;
    if (source && format.rewrite && &clipFormatOf(*source) == &format) {
        bytes = format.rewrite(*source);
    } else {
        try {
            bytes = clipFileText(clip, format, notes, device);
        } catch (const InputError &e) {
            // A writer refuses the clip, not a path: the refusal names the file not written.
            throw InputError(path + ": not written: " + e.what());
        }
    }
    StagedOutputs outputs(inputs);
    outputs.add(path, [&](OutputSink &out) { out.write(bytes); });
    outputs.commit();
}

}  // namespace qvx_toolkit
