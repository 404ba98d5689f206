// check(): will a clip be felt, and felt as meant, on one device.
#pragma once

#include <pybind11/pybind11.h>

namespace qvx_python {

void bindCheck(pybind11::module_ &m);

}  // namespace qvx_python
