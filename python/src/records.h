// The clip, device profile and motor record as Python objects, over the
// tool's own importers, file forms and contract checks.
#pragma once

#include <pybind11/pybind11.h>
#include <quorvantelix.h>

#include <optional>
#include <string>

#include "clip/clip.h"
#include "device/profile_io.h"

namespace qvx_python {

struct Profile {
    qvx_toolkit::ProfilePtr record;
};

struct Motor {
    LmpPara record;
};

struct Clip {
    qvx_toolkit::Clip clip;
    qvx_toolkit::ImportReport report;
    std::string source;  // the file it came from, or "clip" for one built in code
};

void bindRecords(pybind11::module_ &m);

// A profile or motor argument: None for the default actuator's, a path, or
// an object. Files and objects must keep the records' contract, as the
// tool's render command requires.
qvx_toolkit::ProfilePtr profileArgument(pybind11::handle arg);
LmpPara motorArgument(pybind11::handle arg);

// A clip argument: a path (loaded and finished as the tool does), or a Clip
// (a finished copy). `rate`, `durationMs` and `keepOrder` act as --rate,
// --duration and --keep-order.
Clip clipArgument(pybind11::handle arg, std::optional<int32_t> rate,
                  std::optional<int32_t> durationMs, bool keepOrder);

bool isPath(pybind11::handle arg);

}  // namespace qvx_python
