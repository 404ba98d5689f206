#include "toolkit/audio/sound_file.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "toolkit/audio/channel_mix.h"
#include "toolkit/audio/clip_from_audio.h"
#include "toolkit/clip/input_error.h"
#include "toolkit/clip/json_input.h"

namespace qvx_toolkit {

namespace {

struct SndfileClose {
    void operator()(SNDFILE *f) const { sf_close(f); }
};

// Read in blocks: a file's frame count is only what its header claims.
constexpr sf_count_t kBlockFrames = 8192;

// libsndfile reads a cut file as far as it goes and says so only in its
// log, on the sound data's chunk line ("data : 32000 (should be 15978)" in a
// WAV, "SSND" in an AIFF); other remarks there (an odd chunk length) are no
// loss of sound.
bool cutShort(SNDFILE *file) {
    char log[8192] = {0};
    sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
    for (const char *line = log; *line;) {
        const char *end = std::strchr(line, '\n');
        const std::string text(line, end ? static_cast<std::size_t>(end - line) : std::strlen(line));
        if ((text.rfind("data", 0) == 0 || text.rfind("SSND", 0) == 0) && text.find("(should be ") != std::string::npos) {
            return true;
        }
        if (!end) break;
        line = end + 1;
    }
    return false;
}

}  // namespace

Sound readSound(const std::string &path, std::optional<int32_t> durationMs) {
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
    const double headerSeconds = static_cast<double>(info.frames) / info.samplerate;
    // One frame past the longest clip tells a sound too long without reading it all.
    const auto longest = static_cast<sf_count_t>(std::ceil(kMaxClipMs * static_cast<double>(info.samplerate) / 1000.0)) + 1;
    sf_count_t wanted = longest;
    if (durationMs) {
        wanted = static_cast<sf_count_t>(std::llround(*durationMs * static_cast<double>(info.samplerate) / 1000.0));
        if (info.frames > wanted) {
            sound.warnings.push_back(path + ": the sound lasts " + formatNumber(std::round(headerSeconds * 1000.0) / 1000.0) +
                                     " s; only its first " + std::to_string(*durationMs) +
                                     " ms make the clip (--duration)");
        }
    } else if (info.frames >= longest) {
        throw InputError(soundTooLong(path, headerSeconds));
    }

    std::vector<float> interleaved;
    std::vector<float> block(static_cast<std::size_t>(kBlockFrames) * info.channels);
    sf_count_t read = 0;
    while (read < wanted) {
        const sf_count_t got = sf_readf_float(file.get(), block.data(), std::min(kBlockFrames, wanted - read));
        if (got <= 0) break;
        interleaved.insert(interleaved.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(got * info.channels));
        read += got;
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
        throw InputError(path + ": the sound breaks off: " + sf_strerror(file.get()));
    }
    if (cutShort(file.get())) {
        sound.warnings.push_back(path + ": the file is cut short: its header announces more sound than it holds; the " +
                                 formatNumber(std::round(headerSeconds * 1000.0) / 1000.0) + " s it holds are used");
    }
    ChannelMix mix = mixChannels(interleaved.data(), static_cast<std::size_t>(read), static_cast<std::size_t>(info.channels));
    sound.samples = std::move(mix.samples);
    sound.weights = std::move(mix.weights);
    return sound;
}

}  // namespace qvx_toolkit
