// Bytes on their way to one output file, whatever kind of file it is. A
// failure carries only its cause (and the system's errno, 0 when the cause is
// not the system's); the staging of outputs names the file, so that every
// writer's errors read alike.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qvx_toolkit {

struct OutputFailure : std::runtime_error {
    explicit OutputFailure(const std::string &cause, int errorNumber = 0)
        : std::runtime_error(cause), errorNumber(errorNumber) {}
    int errorNumber;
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
    OutputFailure failure() const { return OutputFailure(cause_, errorNumber_); }

  private:
    int fd_;
    std::string cause_;
    int errorNumber_ = 0;
};

// Rows of text gathered into chunks of about 64 KiB, each written whole:
// long tables go out in few writes without being held in memory entire.
class ChunkedText {
  public:
    explicit ChunkedText(OutputSink &sink) : sink_(sink) {}
    void append(std::string_view text);
    // Writes what is left; OutputFailure as OutputSink::write.
    void finish();

  private:
    OutputSink &sink_;
    std::string chunk_;
};

}  // namespace qvx_toolkit
