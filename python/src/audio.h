// clip_from_audio: a clip made from a sound held in numpy or in a file.
#pragma once

#include <pybind11/pybind11.h>

namespace qvx_python {

void bindAudio(pybind11::module_ &m);

}  // namespace qvx_python
