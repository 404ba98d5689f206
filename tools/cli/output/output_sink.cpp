/*
 * Pushes bytes to a file descriptor until all are written or an error is kept in cause_, which
 * then blocks later writes. write turns that error into an exception.
 */
#include "output/output_sink.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qvx_cli {

bool OutputSink::tryWrite(const void *data, std::size_t size) noexcept {
    if (failed()) return false;
    const auto *p = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            cause_ = std::strerror(n < 0 ? errno : EIO);
            return false;
        }
        // The system may accept fewer bytes than asked, so continue after them.
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void OutputSink::write(const void *data, std::size_t size) {
    if (!tryWrite(data, size)) throw OutputFailure(cause_);
}

}  // namespace qvx_cli
