// The drive signal as a WAV file, the form audio tools and haptics players
// open directly.
#pragma once

#include <string>
#include <vector>

#include "toolkit/output/output_sink.h"

namespace qvx_toolkit {

// 32-bit float mono WAV; a file that is replaced must be named .wav, while
// a device or descriptor ("-" for standard output) takes the WAV as it is.
void checkWavTarget(const std::string &path);

// The whole file, header sizes included, so that it can go to a pipe.
std::vector<unsigned char> wavBytes(const std::vector<float> &samples, int rate);
void writeWav(OutputSink &sink, const std::vector<float> &samples, int rate);

}  // namespace qvx_toolkit
