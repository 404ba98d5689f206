#include "toolkit/audio/clip_from_audio.h"
#include "toolkit/on_use/audio_module.h"

extern "C" __attribute__((visibility("default"))) const qvx_toolkit::AudioModuleFunctions *
qvx_audio_module_functions() {
    static const qvx_toolkit::AudioModuleFunctions functions{
        qvx_toolkit::kAudioModuleLayout, &qvx_toolkit::readSound, &qvx_toolkit::clipFromAudio};
    return &functions;
}
