#include "output/wav_writer.h"

#include <sndfile.h>

#include <cerrno>
#include <string>
#include <vector>

#include "common/file_names.h"
#include "common/input_error.h"
#include "output/output_files.h"

namespace qvx_cli {

void checkWavTarget(const std::string &path) {
    if (lowerExtension(path) != ".wav")
        throw InputError(path + ": unknown audio format; valid: .wav (32-bit float samples)");
}

void writeWav(const std::string &path, const std::vector<float> &samples, int rate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE *f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) throw FileError(path + ": cannot write: " + sf_strerror(nullptr), errno);
    // Samples are fractions of the maximum drive; keep them as they are
    // rather than letting the writer clip or rescale.
    sf_command(f, SFC_SET_NORM_FLOAT, nullptr, SF_FALSE);
    sf_count_t n = sf_write_float(f, samples.data(), static_cast<sf_count_t>(samples.size()));
    std::string err = sf_strerror(f);
    sf_close(f);
    if (n != static_cast<sf_count_t>(samples.size()))
        throw FileError(path + ": cannot write: " + err, 0);
}

}  // namespace qvx_cli
