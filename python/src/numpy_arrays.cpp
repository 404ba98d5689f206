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

py::array convertLosslessly(py::handle obj, const std::string &name, const py::dtype &target) {
    py::module_ np = py::module_::import("numpy");
    const std::string targetName = py::str(py::handle(target));
    const std::string wanted = "expected numbers convertible to " + targetName +
                               " without loss (a list, or an array of integers or floats)";
    py::object array;
    try {
        array = np.attr("asarray")(obj);
    } catch (py::error_already_set &) {
        throw py::value_error(name + ": " + wanted + ", got " + describeDtype(obj));
    }
    const std::string kind = py::str(array.attr("dtype").attr("kind"));
    if (kind != "i" && kind != "u" && kind != "f") {
        throw py::value_error(
            name + ": " + wanted + ", got " +
            (py::isinstance<py::array>(obj)
                 ? describeDtype(obj)
                 : describeDtype(obj) + " of " + std::string(py::str(array.attr("dtype")))));
    }
    // Converted there and back: any value that changes on the way (a
    // fraction, a value out of range, a float that single precision rounds)
    // would reach the library as something the caller did not write.
    // numpy warns of the very values this check is there to find.
    py::object quiet = np.attr("errstate")(py::arg("all") = "ignore");
    quiet.attr("__enter__")();
    py::object converted, back;
    try {
        converted = array.attr("astype")(target);
        back = converted.attr("astype")(array.attr("dtype"));
    } catch (...) {
        quiet.attr("__exit__")(py::none(), py::none(), py::none());
        throw;
    }
    quiet.attr("__exit__")(py::none(), py::none(), py::none());
    py::object same = np.attr("equal")(back, array);
    if (kind == "f")
        same = same.attr("__or__")(np.attr("isnan")(array).attr("__and__")(np.attr("isnan")(back)));
    // Between integers of opposite signedness and one width a value wraps
    // there and back unchanged: the range decides instead.
    const std::string targetKind = py::str(py::handle(target).attr("kind"));
    if (kind == "i" && targetKind == "u") {
        same = same.attr("__and__")(array.attr("__ge__")(0));
    } else if (kind == "u" && targetKind == "i") {
        same = same.attr("__and__")(array.attr("__le__")(np.attr("iinfo")(target).attr("max")));
    }
    if (!np.attr("all")(same).cast<bool>()) {
        py::object where = np.attr("argwhere")(np.attr("logical_not")(same));
        py::tuple index = py::tuple(where.attr("__getitem__")(0).attr("tolist")());
        py::object value = array.attr("__getitem__")(index);
        std::string at;
        for (std::size_t i = 0; i < index.size(); ++i)
            at += (i ? ", " : "") + std::string(py::str(index[i]));
        throw py::value_error(name + ": " + std::string(py::repr(value.attr("item")())) + " at [" +
                              at + "] does not convert to " + targetName + " without loss");
    }
    return py::reinterpret_steal<py::array>(converted.release());
}

}  // namespace qvx_python
