#include "python/src/record_support.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "toolkit/clip/file_names.h"
#include "toolkit/clip/json_input.h"
#include "toolkit/clip_files/clip_save.h"
#include "toolkit/formats/clip_load.h"
#include "python/src/android.h"
#include "toolkit/formats/project_clip.h"
#include "python/src/library_lock.h"
#include "python/src/numpy_arrays.h"
#include "toolkit/output/output_files.h"
#include "toolkit/session/clip_simulation.h"
#include "toolkit/device/default_actuator.h"
#include "toolkit/device/device_files.h"
#include "toolkit/device/profile_check.h"
#include "toolkit/device/profile_summary.h"
#include "python/src/whole_numbers.h"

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

Motor motorOf(const LmpPara &record) {
    Motor mo;
    mo.record = record;
    return mo;
}

// The built-in motor with its datasheet's excursion limit, as the tool
// simulates it without -m.
Motor defaultMotorOf() {
    Motor mo = motorOf(qvx_toolkit::defaultMotor());
    mo.displacementLimitMm = qvx_toolkit::defaultMotorDisplacementLimitMm();
    return mo;
}

double limitOrNaN(const std::optional<double> &mm) {
    return mm ? qvx_toolkit::checkedDisplacementLimit(*mm, "displacementLimitMm")
              : std::numeric_limits<double>::quiet_NaN();
}

// The motor JSON's own key beside the record's fields, checked as the tool
// checks it in a file.
double limitOfJson(const qvx_toolkit::json &doc, const std::string &name) {
    auto it = doc.find(qvx_toolkit::kDisplacementLimitKey);
    if (it == doc.end()) return std::numeric_limits<double>::quiet_NaN();
    return qvx_toolkit::requireNumber(*it, name + ": " + qvx_toolkit::kDisplacementLimitKey, 1e-9,
                                      1e9);
}

qvx_toolkit::json motorJson(const Motor &mo) {
    qvx_toolkit::json doc = qvx_toolkit::motorToJson(mo.record);
    if (!std::isnan(mo.displacementLimitMm)) {
        doc[qvx_toolkit::kDisplacementLimitKey] = mo.displacementLimitMm;
    }
    return doc;
}


// The default actuator's bank waves are simulated, which takes longer than
// most renders: once per process is enough. Making it renders through the
// library, so it runs under the engine lock like every render; the pointer is
// written once, under that lock. The lock is taken after the GIL is released
// (never the other way round), so a thread waiting here cannot hold up the
// one that builds it.
const DevPara &defaultProfile() {
    static qvx_toolkit::ProfilePtr profile;
    withEngine([] {
        if (!profile) profile = qvx_toolkit::defaultProfile();
    });
    return *profile;
}

Profile copyProfile(const DevPara &p, const std::string &file) {
    Profile out{qvx_toolkit::makeZeroProfile(), file};
    std::memcpy(out.record.get(), &p, sizeof p);
    return out;
}

bool isPath(py::handle arg) {
    return py::isinstance<py::str>(arg) ||
           py::isinstance(arg, py::module_::import("os").attr("PathLike"));
}


}  // namespace qvx_python
