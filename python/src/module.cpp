// quorvantelix._core: the compiled part of the Python package.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "android.h"
#include "check.h"
#include "audio.h"
#include "errors.h"
#include "records.h"
#include "signatures.h"
#include "rendering.h"
#include "simulation.h"

PYBIND11_MODULE(_core, m) {
    m.doc() = "Compiled part of the quorvantelix package; import quorvantelix instead.";
    // pybind11 looks numpy's C interface up on first use, in a function-local
    // static's initialiser: a second thread reaching it waits there holding
    // the GIL while the first, importing numpy, needs the GIL back, and both
    // wait for ever. One array made here, at import, does the lookup once.
    pybind11::array_t<float>(0);
    qvx_python::registerErrors(m);
    qvx_python::bindRecords(m);
    qvx_python::bindRendering(m);
    qvx_python::bindSimulation(m);
    qvx_python::bindAndroid(m);
    qvx_python::bindCheck(m);
    qvx_python::bindAudio(m);
    qvx_python::addTextSignatures(m);
}
