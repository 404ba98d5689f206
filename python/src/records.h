// The clip, device profile and motor record as Python objects, over the
// tool's own importers, file forms and contract checks.
#pragma once

#include <pybind11/pybind11.h>
#include <quorvantelix.h>

#include <limits>
#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/clip/clip.h"
#include "toolkit/clip_files/clip_formats.h"
#include "toolkit/device/profile_io.h"
#include "toolkit/output/output_sink.h"

namespace qvx_python {

// `file` is the file a record was loaded from (empty when made in code): its
// saves refuse to replace it, as the tool refuses to write over an input.
struct Profile {
    qvx_toolkit::ProfilePtr record;
    std::string file;
};

struct Motor {
    LmpPara record{};
    // The datasheet's excursion limit, which has no word in the record: the
    // motor JSON's displacementLimitMm; not a number when not given.
    double displacementLimitMm = std::numeric_limits<double>::quiet_NaN();
    std::string file;
};

struct Clip {
    qvx_toolkit::Clip clip;
    qvx_toolkit::ImportReport report;
    std::string source;  // the file it came from, or "clip" for one built in code
    std::string file;    // the file it came from, empty for one built in code
};

void bindRecords(pybind11::module_ &m);

// A profile or motor argument: None for the default actuator's, a path, or
// an object. Files and objects must keep the records' contract, as the
// tool's render command requires.
Profile profileArgument(pybind11::handle arg);
Motor motorArgument(pybind11::handle arg);

// A clip argument: a path (loaded and finished as the tool does, in any
// format of the registry; a vibration file for `device`), or a Clip (a
// finished copy). `rate`, `durationMs` and `keepOrder` act as --rate,
// --duration and --keep-order.
Clip clipArgument(pybind11::handle arg, std::optional<int32_t> rate,
                  std::optional<int32_t> durationMs, bool keepOrder,
                  const qvx_toolkit::ClipDevice &device);

bool isPath(pybind11::handle arg);

// Writes one output through the tool's staged outputs: whole or not at all,
// with its messages, and never over one of `inputs`.
void saveOutput(const std::string &path, const std::vector<std::string> &inputs,
                std::function<void(qvx_toolkit::OutputSink &)> write);

}  // namespace qvx_python
