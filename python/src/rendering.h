// render() and render_raw(), and the Render result they return.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <quorvantelix.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library_lock.h"
#include "records.h"
#include "toolkit/session/walk_report.h"

namespace qvx_python {

struct Render {
    pybind11::array_t<float> samples;
    int32_t rate = 0;
    qvx_toolkit::WalkReport walk;
    std::vector<std::string> log;
    ExportedState state{};
    std::optional<Clip> clip;              // for render(); none for render_raw()
    Motor motor;                           // what simulate() runs the samples through
    std::shared_ptr<const DevPara> profile;  // render()'s, to re-render each event on its own
    std::vector<std::string> inputs;       // files it was made from, which saves never replace
    std::vector<std::size_t> eventStarts;  // first output sample of every event
};

void bindRendering(pybind11::module_ &m);

}  // namespace qvx_python
