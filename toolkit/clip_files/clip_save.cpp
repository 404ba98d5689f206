#include "toolkit/clip_files/clip_save.h"

#include "toolkit/output/output_files.h"

namespace qvx_toolkit {

void saveClip(const Clip &clip, const std::string &path, const std::vector<std::string> &inputs,
              std::vector<std::string> &notes, const std::string &word, const ClipDevice &device,
              const ClipText *source) {
    const ClipFormatInfo &format = clipFormatForOutput(path, word);
    std::string bytes;
    if (source && format.rewrite && &clipFormatOf(*source) == &format) {
        bytes = format.rewrite(*source);
    } else {
        bytes = clipFileText(clip, format, notes, device);
    }
    StagedOutputs outputs(inputs);
    outputs.add(path, [&](OutputSink &out) { out.write(bytes); });
    outputs.commit();
}

}  // namespace qvx_toolkit
