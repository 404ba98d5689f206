// Sound files as the analysis takes them: one channel of floats.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qvx_toolkit {

struct Sound {
    std::vector<float> samples;   // channels mixed to one (mixChannels), full scale 1
    int32_t rate = 0;             // Hz
    int channels = 0;             // in the file
    std::vector<double> weights;  // of each channel in the mix
    std::vector<std::string> warnings;  // each naming the file
};

// Any file libsndfile reads (WAV, FLAC, OGG, AIFF, ...), at any rate.
// `durationMs`: only the sound's first part is read (a warning says so when
// the file holds more); without it, a sound longer than a clip may last is
// refused from its header, or once that much is read, never read whole.
// FileError when it cannot be opened; InputError naming the file when it is
// not a sound libsndfile reads, breaks off, or is too long. A file whose
// header announces more than it holds is read as far as it goes, with a
// warning.
Sound readSound(const std::string &path, std::optional<int32_t> durationMs = std::nullopt);

}  // namespace qvx_toolkit
