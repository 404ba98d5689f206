#include "errors.h"

#include <pybind11/stl.h>

#include "toolkit/clip/input_error.h"

namespace py = pybind11;

namespace qvx_python {

namespace {

// Borrowed: the static in registerErrors holds the reference.
PyObject *g_refusedError = nullptr;

}  // namespace

void registerErrors(py::module_ &m) {
    static py::exception<std::runtime_error> refused(m, "RefusedError", PyExc_ValueError);
    refused.doc() =
        "The library refused the call (clip length, counts, rate, profile or motor outside what "
        "it accepts); nothing was rendered. ``reason`` is the library's own log line, ``log`` "
        "every line of the call.";
    g_refusedError = refused.ptr();

    // An exception that neither handler matches leaves this function, and pybind11 passes it to
    // the next translator.
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) std::rethrow_exception(p);
        } catch (const qvx_toolkit::FileError &e) {
            // OSError(errno, text) picks FileNotFoundError, IsADirectoryError, ...
            py::object error =
                e.errorNumber != 0
                    ? py::reinterpret_borrow<py::object>(PyExc_OSError)(e.errorNumber, e.what())
                    : py::reinterpret_borrow<py::object>(PyExc_OSError)(e.what());
            // The class is read from the object built, since OSError(2, text) already comes out as
            // a FileNotFoundError.
            PyErr_SetObject(reinterpret_cast<PyObject *>(Py_TYPE(error.ptr())), error.ptr());
        } catch (const qvx_toolkit::InputError &e) {
            PyErr_SetString(PyExc_ValueError, e.what());
        }
    });
}

void raiseRefused(const std::string &message, const std::string &reason,
                  const std::vector<std::string> &log) {
    py::object error = py::reinterpret_borrow<py::object>(g_refusedError)(message);
    error.attr("reason") = reason;
    error.attr("log") = py::cast(log);
    PyErr_SetObject(g_refusedError, error.ptr());
    // error_already_set captures the pending Python error, so PyErr_SetObject has to come first.
    throw py::error_already_set();
}

}  // namespace qvx_python
