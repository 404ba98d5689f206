// Android vibration files, compositions and capability answers.
#pragma once

#include <pybind11/pybind11.h>

namespace qvx_python {

void bindAndroid(pybind11::module_ &m);

}  // namespace qvx_python
