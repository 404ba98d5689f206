// Bytes on their way to one output file, whatever kind of file it is. A
// failure carries only its cause; the staging of outputs names the file, so
// that every writer's errors read alike.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qvx_cli {

struct OutputFailure : std::runtime_error {
    explicit OutputFailure(const std::string &cause) : std::runtime_error(cause) {}
};

class OutputSink {
  public:
    explicit OutputSink(int fd) : fd_(fd) {}

    // Throws OutputFailure with the system's reason.
    void write(const void *data, std::size_t size);
    void write(std::string_view text) { write(text.data(), text.size()); }
    void write(const std::vector<unsigned char> &bytes) { write(bytes.data(), bytes.size()); }

    // For callbacks from C libraries, which must not throw: false on failure,
    // with the reason kept for failure().
    bool tryWrite(const void *data, std::size_t size) noexcept;
    bool failed() const { return !cause_.empty(); }
    const std::string &failure() const { return cause_; }

  private:
    int fd_;
    std::string cause_;
};

}  // namespace qvx_cli
