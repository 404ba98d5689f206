// Writes the sounds the command tests of `clip from-audio` read, in the
// formats and shapes users bring: WAV, FLAC and OGG, stereo and mono, several
// rates, silence, a sound too long for a clip, a corrupt file.
#include <sndfile.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/toolkit/audio/test_sounds.h"

using namespace qvx_test_sounds;

namespace {

// Channels after the first carry `others` times the first.
bool write(const std::string &path, int format, int32_t rate, const std::vector<float> &mono,
           int channels, float others = 0.8f) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE *f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    std::vector<float> frames;
    for (float x : mono) {
        for (int c = 0; c < channels; ++c) frames.push_back(c == 0 ? x : others * x);
    }
    sf_writef_float(f, frames.data(), static_cast<sf_count_t>(mono.size()));
    sf_close(f);
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    std::filesystem::create_directories(dir);
    bool ok = true;

    std::vector<float> clicks = silence(1.0, 48000);  // three clicks, stereo 16-bit WAV
    for (double t : {100.0, 350.0, 600.0}) addClick(clicks, 48000, t, 0.8f);
    ok &= write(dir + "/clicks.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, clicks, 2);
    // The same clicks in opposite phase on the two channels, and on an offset.
    ok &= write(dir + "/opposite.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, clicks, 2, -1.0f);
    std::vector<float> offset = clicks;
    for (float &x : offset) x += 0.3f;
    ok &= write(dir + "/offset.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, offset, 1);
    {
        // Its first half only, under a header that announces the whole.
        std::ifstream in(dir + "/clicks.wav", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(dir + "/cut.wav", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }

    std::vector<float> swell = silence(1.5, 44100);  // a swelling tone, mono FLAC
    addSwellTone(swell, 44100, 0.2, 1.1, 330.0, 0.6f);
    ok &= write(dir + "/swell.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, swell, 1);

    std::vector<float> pluck = silence(1.2, 32000);  // a click, then a plucked note, OGG
    addClick(pluck, 32000, 80, 0.7f);
    addPluck(pluck, 32000, 0.4, 0.2, 180.0, 0.7f);
    ok &= write(dir + "/pluck.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 32000, pluck, 2);

    ok &= write(dir + "/silence.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, silence(0.5, 48000), 1);

    std::vector<float> longer = silence(41.0, 8000);
    for (double t = 500; t < 41000; t += 1000) addClick(longer, 8000, t, 0.5f, 2000.0);
    ok &= write(dir + "/long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, longer, 1);

    std::ofstream(dir + "/corrupt.wav", std::ios::binary) << "RIFF\x24\x08\0\0WAVEfmt \x10\0\0\0broken";
    std::ofstream(dir + "/notes.txt") << "not a sound\n";
    return ok ? 0 : 1;
}
