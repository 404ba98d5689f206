#include "toolkit/output/output_sink.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qvx_toolkit {

bool OutputSink::tryWrite(const void *data, std::size_t size) noexcept {
    if (failed()) return false;
    const auto *p = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, p, size);
        // Interrupted before any byte moved, so the same range is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A zero return sets no errno, so EIO stands in.
            errorNumber_ = n < 0 ? errno : EIO;
            cause_ = std::strerror(errorNumber_);
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void OutputSink::write(const void *data, std::size_t size) {
    if (!tryWrite(data, size)) throw failure();
}

void ChunkedText::append(std::string_view text) {
    chunk_ += text;
    if (chunk_.size() >= std::size_t{1} << 16) finish();
}

void ChunkedText::finish() {
    sink_.write(chunk_);
    chunk_.clear();
}

}  // namespace qvx_toolkit
