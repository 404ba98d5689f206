// quorvantelix._core: the compiled part of the Python package.
#include <pybind11/pybind11.h>

#include "errors.h"
#include "records.h"
#include "rendering.h"
#include "simulation.h"

PYBIND11_MODULE(_core, m) {
    m.doc() = "Compiled part of the quorvantelix package; import quorvantelix instead.";
    qvx_python::registerErrors(m);
    qvx_python::bindRecords(m);
    qvx_python::bindRendering(m);
    qvx_python::bindSimulation(m);
}
