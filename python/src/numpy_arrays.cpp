#include "numpy_arrays.h"

namespace qvx_python {

std::string describeShape(const py::array &a) {
    std::string s = "(";
    for (py::ssize_t axis = 0; axis < a.ndim(); ++axis) {
        if (axis > 0) s += ", ";
        s += std::to_string(a.shape(axis));
    }
    return s + (a.ndim() == 1 ? ",)" : ")");
}

std::string describeDtype(py::handle obj) {
    if (py::isinstance<py::array>(obj)) {
        return "an array of " +
               std::string(py::str(py::reinterpret_borrow<py::array>(obj).dtype()));
    }
    return "a " + std::string(py::str(obj.get_type().attr("__name__")));
}

}  // namespace qvx_python
