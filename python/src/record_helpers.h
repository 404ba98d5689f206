// What the record bindings (profile_record.cpp, motor_record.cpp,
// clip_record.cpp) share: paths given as str or os.PathLike, an importer's
// warnings as Python warnings, and the object behind a record argument.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

#include "python/src/records.h"
#include "toolkit/clip/clip.h"

namespace qvx_python {

std::string pathString(pybind11::handle arg);
bool savesAsJson(const std::string &path);
void emitWarnings(const qvx_toolkit::ImportReport &report);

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
