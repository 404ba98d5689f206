#include "toolkit/audio/sound_file.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "toolkit/clip/input_error.h"

namespace qvx_toolkit {

namespace {

struct SndfileClose {
    void operator()(SNDFILE *f) const { sf_close(f); }
};

// Read in blocks: a file's frame count is only what its header claims.
constexpr sf_count_t kBlockFrames = 8192;

}  // namespace

Sound readSound(const std::string &path) {
    // libsndfile reports a missing file and a file it cannot parse alike;
    // the system says which.
    std::FILE *probe = std::fopen(path.c_str(), "rb");
    if (!probe) {
        const int err = errno;
        throw FileError(path + ": cannot open: " + std::strerror(err), err);
    }
    std::fclose(probe);
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        throw FileError(path + ": cannot read: " + std::strerror(EISDIR), EISDIR);
    }

    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndfileClose> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        throw InputError(path + ": not a sound file this tool reads (WAV, FLAC, OGG, AIFF and " +
                         "the other formats of libsndfile): " + sf_strerror(nullptr));
    }
    if (info.channels < 1 || info.samplerate < 1) {
        throw InputError(path + ": the file names " + std::to_string(info.channels) +
                         " channel(s) at " + std::to_string(info.samplerate) + " Hz");
    }
    // Normalised float reading: every sample format to full scale 1.
    sf_command(file.get(), SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    Sound sound;
    sound.rate = info.samplerate;
    sound.channels = info.channels;
    std::vector<float> block(static_cast<std::size_t>(kBlockFrames) * info.channels);
    for (;;) {
        const sf_count_t got = sf_readf_float(file.get(), block.data(), kBlockFrames);
        if (got <= 0) break;
        for (sf_count_t f = 0; f < got; ++f) {
            float sum = 0;
            for (int c = 0; c < info.channels; ++c) sum += block[static_cast<std::size_t>(f * info.channels + c)];
            sound.samples.push_back(sum / static_cast<float>(info.channels));
        }
        if (got < kBlockFrames) break;
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
        throw InputError(path + ": the sound breaks off: " + sf_strerror(file.get()));
    }
    return sound;
}

}  // namespace qvx_toolkit
