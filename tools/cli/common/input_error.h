// Errors the user can fix: a missing file, malformed JSON, a value out of its
// range. main() prints the message alone and exits with status 2; anything
// else escaping is a defect of the tool.
#pragma once

#include <stdexcept>
#include <string>

namespace qvx_cli {

struct InputError : std::runtime_error {
    explicit InputError(const std::string &message) : std::runtime_error(message) {}
};

}  // namespace qvx_cli
