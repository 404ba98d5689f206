// The sound analysis as a module: its libraries (aubio and the codecs it
// brings, FFTW, libsndfile's readers) would cost every command tens of
// milliseconds at start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "toolkit/audio/audio_clip_options.h"
#include "toolkit/audio/clip_from_audio.h"
#include "toolkit/audio/sound_file.h"
#include "toolkit/clip/clip.h"

namespace qvx_toolkit {

// Both sides are built from one source tree with one compiler, so C++ types
// cross; the members take the functions' own types, and the layout number
// changes whenever those do.
struct AudioModuleFunctions {
    int layout;
    decltype(&qvx_toolkit::readSound) readSound;
    decltype(&qvx_toolkit::clipFromAudio) clipFromAudio;
};

constexpr int kAudioModuleLayout = 2;
constexpr const char *kAudioModuleFile = "libqvx_audio_module.so";
constexpr const char *kAudioModuleEntry = "qvx_audio_module_functions";

}  // namespace qvx_toolkit
