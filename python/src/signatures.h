// Signatures that help() and inspect.signature() read. pybind11 writes each
// function's typed signature as the first line of its docstring, which
// Python shows only as text under "name(...)"; a docstring that starts with
// the plain signature and the "--" line gives Python the signature itself.
#pragma once

#include <pybind11/pybind11.h>

namespace qvx_python {

// Every function of the module and every method of its classes, once all
// are bound. Overloaded functions keep their list of signatures.
void addTextSignatures(pybind11::module_ &m);

}  // namespace qvx_python
