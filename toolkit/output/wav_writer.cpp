#include "toolkit/output/wav_writer.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "toolkit/clip/file_names.h"
#include "toolkit/clip/input_error.h"
#include "toolkit/output/output_target.h"

namespace qvx_toolkit {

namespace {

// libsndfile seeks back to fill in the header's sizes, which a pipe or a
// terminal cannot do: the file is built in memory first.
struct MemoryFile {
    std::vector<unsigned char> bytes;
    sf_count_t position = 0;
};

sf_count_t memLength(void *user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile *>(user)->bytes.size());
}

sf_count_t memSeek(sf_count_t offset, int whence, void *user) {
    auto *m = static_cast<MemoryFile *>(user);
    const sf_count_t base = whence == SEEK_CUR   ? m->position
                            : whence == SEEK_END ? static_cast<sf_count_t>(m->bytes.size())
                                                 : 0;
    m->position = std::max<sf_count_t>(0, base + offset);
    return m->position;
}

sf_count_t memRead(void *dst, sf_count_t count, void *user) {
    auto *m = static_cast<MemoryFile *>(user);
    const sf_count_t size = static_cast<sf_count_t>(m->bytes.size());
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, size - m->position));
    if (n > 0) std::memcpy(dst, m->bytes.data() + m->position, static_cast<std::size_t>(n));
    m->position += n;
    return n;
}

sf_count_t memWrite(const void *src, sf_count_t count, void *user) {
    auto *m = static_cast<MemoryFile *>(user);
    const auto end = static_cast<std::size_t>(m->position + count);
    if (end > m->bytes.size()) m->bytes.resize(end);
    std::memcpy(m->bytes.data() + m->position, src, static_cast<std::size_t>(count));
    m->position += count;
    return count;
}

sf_count_t memTell(void *user) { return static_cast<MemoryFile *>(user)->position; }

}  // namespace

void checkWavTarget(const std::string &path) {
    // A device or a descriptor has no name to tell a format by.
    if (planOutput(path).kind != OutputTarget::Kind::Replace) return;
    if (lowerExtension(path) != ".wav")
        throw InputError(path + ": unknown audio format; valid: .wav (32-bit float samples)");
}

std::vector<unsigned char> wavBytes(const std::vector<float> &samples, int rate) {
    SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
    MemoryFile file;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE *f = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!f) throw OutputFailure(sf_strerror(nullptr));
    // Samples are fractions of the maximum drive; keep them as they are
    // rather than letting the writer clip or rescale.
    sf_command(f, SFC_SET_NORM_FLOAT, nullptr, SF_FALSE);
    // The PEAK chunk carries the time of writing: without it the same
    // samples always make the same bytes.
    sf_command(f, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    sf_count_t n = sf_write_float(f, samples.data(), static_cast<sf_count_t>(samples.size()));
    const std::string err = sf_strerror(f);
    sf_close(f);
    if (n != static_cast<sf_count_t>(samples.size())) throw OutputFailure(err);
    return std::move(file.bytes);
}

void writeWav(OutputSink &sink, const std::vector<float> &samples, int rate) {
    const auto bytes = wavBytes(samples, rate);
    sink.write(bytes.data(), bytes.size());
}

}  // namespace qvx_toolkit
