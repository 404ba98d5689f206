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

namespace {

struct MotorField {
    const char *name;
    float LmpPara::*field;
    const char *doc;
};

const MotorField kMotorFields[] = {
    {"mass", &LmpPara::mass, "Moving mass, grams."},
    {"F0", &LmpPara::F0, "Resonance frequency, Hz."},
    {"dampF", &LmpPara::dampF, "Frequency that sets the damping term."},
    {"Re", &LmpPara::Re, "Coil resistance."},
    {"X_limit", &LmpPara::X_limit, "Peak limit of transient normalisation."},
    {"Bl", &LmpPara::Bl, "Scale of the force-factor law."},
    {"blX0", &LmpPara::blX0, "Offset term of the force-factor law."},
    {"blK", &LmpPara::blK, "Quadratic coefficient of the force-factor law."},
    {"Umax", &LmpPara::Umax, "Maximum drive amplitude; the output is a fraction of it."},
};


}  // namespace

void bindMotor(py::module_ &m) {
    py::class_<Motor> c(m, "Motor",
                        R"(A motor record: the actuator's lumped parameters and drive limits.

Fields carry the record's own names (``mass``, ``F0``, ``dampF``, ``Re``,
``X_limit``, ``Bl``, ``blX0``, ``blK``, ``Umax``); ``words`` is a writable
float32 view of all eleven words. Files: the 44-byte binary record or the
readable JSON form.)");
    c.def(
        py::init([](const py::kwargs &fields) {
            Motor motor{};
            for (const auto &item : fields) {
                const std::string key = py::str(item.first);
                if (key == qvx_toolkit::kDisplacementLimitKey) {
                    motor.displacementLimitMm =
                        limitOrNaN(item.second.cast<std::optional<double>>());
                    continue;
                }
                const MotorField *f = nullptr;
                for (const auto &candidate : kMotorFields) {
                    if (key == candidate.name) f = &candidate;
                }
                if (!f) {
                    std::string names = qvx_toolkit::kDisplacementLimitKey;
                    for (const auto &candidate : kMotorFields) {
                        names += ", " + std::string(candidate.name);
                    }
                    throw py::value_error("Motor: unknown field \"" + key + "\"; fields: " + names);
                }
                motor.record.*(f->field) = item.second.cast<float>();
            }
            return motor;
        }),
        "A motor record with the given fields (keywords), every other word 0; "
        "``displacementLimitMm`` is the datasheet's excursion limit, mm.");
    c.def_static(
        "default", [] { return defaultMotorOf(); },
        "The built-in default actuator's motor, as the tool uses without -m.");
    c.def_static(
        "load",
        [](py::handle path, bool check) {
            const std::string p = pathString(path);
            Motor mo;
            mo.record = check ? qvx_toolkit::loadCheckedMotor(p) : qvx_toolkit::loadMotor(p);
            mo.displacementLimitMm = qvx_toolkit::displacementLimitOf(p);
            mo.file = p;
            return mo;
        },
        py::arg("path"), py::arg("check") = true,
        R"(Reads a motor file, binary or JSON (told apart by content).

With ``check`` (the default) a record that breaks the contract is refused
with every breach, as ``quorvantelix render -m`` refuses it. A motor JSON's
``displacementLimitMm`` is kept. Raises OSError for a file that cannot be
read, ValueError for its content.)");
    c.def_static(
        "from_bytes",
        [](const py::bytes &data, const std::string &name) {
            Motor mo;
            mo.record = qvx_toolkit::motorFromBytes(std::string(data), name);
            return mo;
        },
        py::arg("data"), py::arg("name") = "motor",
        "The motor of a 44-byte record; ``name`` stands for the file in messages.");
    c.def_static(
        "from_json",
        [](const std::string &text, const std::string &name) {
            const qvx_toolkit::json doc = qvx_toolkit::parseJsonText(text, name);
            Motor mo;
            mo.record = qvx_toolkit::motorFromJson(doc, name);
            mo.displacementLimitMm = limitOfJson(doc, name);
            return mo;
        },
        py::arg("text"), py::arg("name") = "motor",
        "The motor of a JSON text; ``name`` stands for the file in messages.");
    c.def(
        "to_bytes",
        [](const Motor &mo) {
            const auto bytes = qvx_toolkit::motorToBytes(mo.record);
            return py::bytes(reinterpret_cast<const char *>(bytes.data()), bytes.size());
        },
        "The 44-byte little-endian record.");
    c.def(
        "to_json",
        [](const Motor &mo) { return qvx_toolkit::dumpReadable(motorJson(mo)); },
        "The readable JSON form, with ``displacementLimitMm`` when given; lossless.");
    c.def(
        "save",
        [](const Motor &mo, py::handle path) {
            const std::string target = pathString(path);
            qvx_toolkit::requireMotorContract(mo.record, target);
            const bool asJson = savesAsJson(target);
            if (!asJson && !std::isnan(mo.displacementLimitMm)) {
                const std::string warning =
                    target + ": the 44-byte record has no word for displacementLimitMm; it is "
                             "left out (a .json file keeps it)";
                if (PyErr_WarnEx(PyExc_UserWarning, warning.c_str(), 1) != 0) {
                    throw py::error_already_set();
                }
            }
            saveOutput(target, {mo.file}, [&](qvx_toolkit::OutputSink &out) {
                if (asJson) {
                    out.write(qvx_toolkit::dumpReadable(motorJson(mo)));
                } else {
                    out.write(qvx_toolkit::motorToBytes(mo.record));
                }
            });
        },
        py::arg("path"),
        R"(Writes the JSON form to a ``.json`` path, the binary record to any other.

A record that breaks the contract is refused (ValueError) and nothing is
written; the file appears whole or not at all. The JSON form keeps
``displacementLimitMm``; the binary record has no word for it (a
UserWarning says so). The file the motor was loaded from is never
replaced (ValueError): save elsewhere.)");
    c.def(
        "check", [](const Motor &mo) { return qvx_toolkit::checkMotor(mo.record); },
        "One message per breach of the records' contract; empty when it holds.");
    c.def(
        "summary", [](const Motor &mo) { return qvx_toolkit::motorSummary(mo.record); },
        "The summary ``quorvantelix motor show`` prints.");
    c.def_property_readonly(
        "words",
        [](py::object self) {
            return viewOf(reinterpret_cast<float *>(&self.cast<Motor &>().record), {11}, self);
        },
        "All eleven words of the record as a writable float32 view (words 5 and 9 unused).");
    c.def(
        "copy", [](const Motor &mo) { return mo; }, "An independent copy.");
    c.def("__copy__", [](const Motor &mo) { return mo; });
    c.def("__deepcopy__", [](const Motor &mo, py::handle) { return mo; });
    // The record's words, as the library sees them; the displacement limit,
    // which is no part of the record, does not count.
    c.def("__eq__", [](const Motor &a, const Motor &b) {
        return std::memcmp(&a.record, &b.record, sizeof(LmpPara)) == 0;
    });
    c.def("__repr__", [](const Motor &mo) {
        std::string s = "<quorvantelix.Motor";
        for (const auto &f : kMotorFields)
            s += std::string(" ") + f.name + "=" + qvx_toolkit::formatFloat(mo.record.*(f.field));
        if (!std::isnan(mo.displacementLimitMm))
            s += " displacementLimitMm=" + qvx_toolkit::formatNumber(mo.displacementLimitMm);
        return s + ">";
    });
    c.def_property(
        qvx_toolkit::kDisplacementLimitKey,
        [](const Motor &mo) -> std::optional<double> {
            if (std::isnan(mo.displacementLimitMm)) return std::nullopt;
            return mo.displacementLimitMm;
        },
        [](Motor &mo, std::optional<double> mm) { mo.displacementLimitMm = limitOrNaN(mm); },
        "The datasheet's peak excursion limit, mm, or None: it has no word in the record "
        "(X_limit caps the transient drive, in volts). ``simulate`` measures the peak "
        "displacement against it unless given another.");
    for (const auto &f : kMotorFields) {
        float LmpPara::*field = f.field;
        c.def_property(
            f.name, [field](const Motor &mo) { return mo.record.*field; },
            [field](Motor &mo, float v) { mo.record.*field = v; }, f.doc);
    }
}


Motor motorArgument(py::handle arg) {
    if (arg.is_none()) return defaultMotorOf();
    if (isPath(arg)) {
        Motor mo;
        mo.file = pathString(arg);
        mo.record = qvx_toolkit::loadCheckedMotor(mo.file);
        mo.displacementLimitMm = qvx_toolkit::displacementLimitOf(mo.file);
        return mo;
    }
    const Motor &mo = recordArgument<Motor>(arg, "motor", "Motor");
    qvx_toolkit::requireMotorContract(mo.record, "motor");
    return mo;
}


}  // namespace qvx_python
