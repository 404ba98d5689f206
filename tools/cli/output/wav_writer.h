// The drive signal as a WAV file, the form audio tools and haptics players
// open directly.
#pragma once

#include <string>
#include <vector>

namespace qvx_cli {

// 32-bit float mono WAV; the target must be named .wav.
void checkWavTarget(const std::string &path);
void writeWav(const std::string &path, const std::vector<float> &samples, int rate);

}  // namespace qvx_cli
