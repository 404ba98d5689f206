// Errors as Python sees them: a file that cannot be read or written is an
// OSError (its subclass chosen by errno), any other input the tool would
// refuse a ValueError with the tool's own message, and a call the library
// refused a RefusedError (a ValueError) that carries the call's log.
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

namespace qvx_python {

void registerErrors(pybind11::module_ &m);

// Raises RefusedError(message) with `reason` and `log` as attributes.
[[noreturn]] void raiseRefused(const std::string &message, const std::string &reason,
                               const std::vector<std::string> &log);

}  // namespace qvx_python
