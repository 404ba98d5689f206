// Sound files as the analysis takes them: one channel of floats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvx_toolkit {

struct Sound {
    std::vector<float> samples;  // channels mixed down (their mean), full scale 1
    int32_t rate = 0;            // Hz
    int channels = 0;            // in the file
};

// Any file libsndfile reads (WAV, FLAC, OGG, AIFF, ...), at any rate.
// FileError when it cannot be opened; InputError naming the file when it is
// not a sound libsndfile reads, or breaks off.
Sound readSound(const std::string &path);

}  // namespace qvx_toolkit
