// What the bindings of the profile, the motor and the clip share: paths,
// warnings, the default actuator's records, the motor's excursion limit in
// its JSON, and the record behind an object argument.
#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>

#include "python/src/records.h"
#include "toolkit/clip/json_input.h"

namespace qvx_python {

std::string pathString(pybind11::handle arg);
bool savesAsJson(const std::string &path);
// Each of the reader's warnings as a Python UserWarning.
void emitWarnings(const qvx_toolkit::ImportReport &report);

Motor motorOf(const LmpPara &record);
// The built-in motor with its datasheet's excursion limit, as the tool
// simulates it without -m.
Motor defaultMotorOf();
double limitOrNaN(const std::optional<double> &mm);
// The motor JSON's own key beside the record's fields, checked as the tool
// checks it in a file.
double limitOfJson(const qvx_toolkit::json &doc, const std::string &name);
qvx_toolkit::json motorJson(const Motor &mo);

// The built-in profile, made once per process under the engine lock.
const DevPara &defaultProfile();
Profile copyProfile(const DevPara &p, const std::string &file = "");

// The object behind an argument that is not a path, or a TypeError naming it.
template <class Record>
const Record &recordArgument(pybind11::handle arg, const char *argument, const char *type) {
    if (!pybind11::isinstance<Record>(arg)) {
        throw pybind11::type_error(std::string(argument) + ": expected a path or a " + type + ", got " +
                             std::string(pybind11::str(arg.get_type().attr("__name__"))));
    }
    return arg.cast<const Record &>();
}

void bindProfile(pybind11::module_ &m);
void bindMotor(pybind11::module_ &m);
void bindClip(pybind11::module_ &m);

}  // namespace qvx_python
