// The sound analysis as a module: its libraries (aubio and the codecs it
// brings, FFTW, libsndfile's readers) would cost every command tens of
// milliseconds at start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "toolkit/audio/audio_clip_options.h"
#include "toolkit/audio/sound_file.h"
#include "toolkit/clip/clip.h"

namespace qvx_toolkit {

// Both sides are built from one source tree with one compiler, so C++ types
// cross; the layout number changes with this record.
struct AudioModuleFunctions {
    int layout;
    Sound (*readSound)(const std::string &path);
    Clip (*clipFromAudio)(const float *samples, std::size_t count, int32_t rate,
                          const AudioClipOptions &options, const std::string &name,
                          ImportReport &report);
};

constexpr int kAudioModuleLayout = 1;
constexpr const char *kAudioModuleFile = "libqvx_audio_module.so";
constexpr const char *kAudioModuleEntry = "qvx_audio_module_functions";

}  // namespace qvx_toolkit
