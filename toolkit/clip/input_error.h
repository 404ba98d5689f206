// Errors the user can fix: a missing file, malformed JSON, a value out of its
// range. main() prints the message alone and exits with status 2; anything
// else escaping is a defect of the tool.
#pragma once

#include <stdexcept>
#include <string>

namespace qvx_toolkit {

struct InputError : std::runtime_error {
    explicit InputError(const std::string &message) : std::runtime_error(message) {}
};

// A file that cannot be opened, read or written. The tool reports it like any
// other input error; hosts that tell file failures apart (the Python module
// raises OSError for them) read the errno, 0 where the failing call set none.
struct FileError : InputError {
    FileError(const std::string &message, int errorNumber)
        : InputError(message), errorNumber(errorNumber) {}
    int errorNumber;
};

}  // namespace qvx_toolkit
