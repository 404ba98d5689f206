// readSound and clipFromAudio for a front end that loads the analysis on use.
#include "toolkit/audio/clip_from_audio.h"
#include "toolkit/audio/sound_file.h"
#include "toolkit/on_use/audio_module.h"
#include "toolkit/on_use/module_loader.h"

namespace qvx_toolkit {

namespace {

const AudioModuleFunctions &module() {
    return *static_cast<const AudioModuleFunctions *>(
        loadModuleTable(kAudioModuleFile, kAudioModuleEntry, kAudioModuleLayout));
}

}  // namespace

Sound readSound(const std::string &path, std::optional<int32_t> durationMs) {
    return module().readSound(path, durationMs);
}

Clip clipFromAudio(const float *samples, std::size_t count, int32_t rate, const AudioClipOptions &options,
                   const std::string &name, ImportReport &report, AudioTrace *trace) {
    return module().clipFromAudio(samples, count, rate, options, name, report, trace);
}

}  // namespace qvx_toolkit
