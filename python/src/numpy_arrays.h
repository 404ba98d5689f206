// numpy arrays in and out. Inputs are checked for dtype and shape with a
// ValueError that names the argument, and are used in place when they are
// C-contiguous (a copy is made only of a strided view); outputs take over the
// buffer of the vector they come from.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <memory>
#include <string>
#include <vector>

namespace qvx_python {

namespace py = pybind11;

constexpr py::ssize_t kAnyLength = -1;

std::string describeShape(const py::array &a);
std::string describeDtype(py::handle obj);

// `obj` converted to `target` when every value survives the conversion
// exactly: a list, or an array of any integer or float dtype. ValueError
// "name: ..." for anything else (bool, complex, text, objects, a value that
// would be rounded, wrapped or saturated).
py::array convertLosslessly(py::handle obj, const std::string &name, const py::dtype &target);

// `obj` as a C-contiguous array of T with this shape (kAnyLength matches
// any length of that axis); ValueError "name: ..." otherwise. An array of T
// itself is used in place when it is C-contiguous; other inputs are
// converted when that loses nothing.
template <class T>
py::array_t<T, py::array::c_style> requireArray(py::handle obj, const std::string &name,
                                                const std::vector<py::ssize_t> &shape) {
    auto array = py::isinstance<py::array_t<T>>(obj)
                     ? py::reinterpret_borrow<py::array>(obj)
                     : convertLosslessly(obj, name, py::dtype::of<T>());
    bool matches = array.ndim() == static_cast<py::ssize_t>(shape.size());
    for (std::size_t axis = 0; matches && axis < shape.size(); ++axis) {
        matches = shape[axis] == kAnyLength || array.shape(axis) == shape[axis];
    }
    if (!matches) {
        std::string expected = "(";
        for (std::size_t axis = 0; axis < shape.size(); ++axis) {
            if (axis > 0) expected += ", ";
            expected += shape[axis] == kAnyLength ? "n" : std::to_string(shape[axis]);
        }
        expected += shape.size() == 1 ? ",)" : ")";
        throw py::value_error(name + ": expected shape " + expected + ", got " +
                              describeShape(array));
    }
    return py::array_t<T, py::array::c_style>::ensure(array);
}

// An array that owns the vector's buffer: no copy.
template <class T>
py::array_t<T> adoptVector(std::vector<T> &&values, std::vector<py::ssize_t> shape) {
    auto owned = std::make_unique<std::vector<T>>(std::move(values));
    T *data = owned->data();
    py::capsule base(owned.get(), [](void *p) { delete static_cast<std::vector<T> *>(p); });
    owned.release();
    return py::array_t<T>(std::move(shape), data, base);
}

template <class T>
py::array_t<T> adoptVector(std::vector<T> &&values) {
    const auto n = static_cast<py::ssize_t>(values.size());
    return adoptVector(std::move(values), {n});
}

// A writable view of memory that `owner` keeps alive.
template <class T>
py::array_t<T> viewOf(T *data, std::vector<py::ssize_t> shape, py::handle owner) {
    return py::array_t<T>(std::move(shape), data, owner);
}

}  // namespace qvx_python
