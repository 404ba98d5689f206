// simulate(): the actuator simulator run on a render's drive.
#pragma once

#include <pybind11/pybind11.h>

namespace qvx_python {

void bindSimulation(pybind11::module_ &m);

}  // namespace qvx_python
