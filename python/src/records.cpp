#include "records.h"

#include "python/src/record_helpers.h"

#include "toolkit/clip/file_names.h"
#include "toolkit/output/output_files.h"

namespace py = pybind11;

namespace qvx_python {

std::string pathString(py::handle arg) {
    return py::str(py::module_::import("os").attr("fspath")(arg));
}

bool savesAsJson(const std::string &path) { return qvx_toolkit::lowerExtension(path) == ".json"; }

void emitWarnings(const qvx_toolkit::ImportReport &report) {
    for (const auto &w : report.warnings) {
        if (PyErr_WarnEx(PyExc_UserWarning, w.c_str(), 2) != 0) throw py::error_already_set();
    }
}

bool isPath(py::handle arg) {
    return py::isinstance<py::str>(arg) ||
           py::isinstance(arg, py::module_::import("os").attr("PathLike"));
}

void saveOutput(const std::string &path, const std::vector<std::string> &inputs,
                std::function<void(qvx_toolkit::OutputSink &)> write) {
    qvx_toolkit::StagedOutputs outputs(inputs);
    outputs.add(path, std::move(write));
    outputs.commit();
}

void bindRecords(py::module_ &m) {
    bindProfile(m);
    bindMotor(m);
    bindClip(m);
}

}  // namespace qvx_python
