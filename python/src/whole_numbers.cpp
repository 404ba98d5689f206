#include "whole_numbers.h"

#include <limits>

namespace py = pybind11;

namespace qvx_python {

int32_t wholeNumber(py::handle value, const std::string &name) {
    // bool is an int in Python, but True Hz is no rate.
    if (PyBool_Check(value.ptr()) || !PyIndex_Check(value.ptr())) {
        std::string shown = py::repr(value).cast<std::string>();
        if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
        const std::string type = py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>();
        throw py::type_error(name + ": expected an int, got " + type + " " + shown);
    }
    const py::object whole = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
    if (!whole) throw py::error_already_set();
    int overflow = 0;
    const long long v = PyLong_AsLongLongAndOverflow(whole.ptr(), &overflow);
    if (overflow != 0 || v < std::numeric_limits<int32_t>::min() ||
        v > std::numeric_limits<int32_t>::max()) {
        throw py::value_error(name + ": " + py::repr(whole).cast<std::string>() +
                              " is outside the 32-bit range");
    }
    return static_cast<int32_t>(v);
}

std::optional<int32_t> optionalWholeNumber(py::handle value, const std::string &name) {
    if (value.is_none()) return std::nullopt;
    return wholeNumber(value, name);
}

}  // namespace qvx_python
