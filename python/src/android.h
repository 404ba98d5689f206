// Android vibration files, compositions and capability answers.
#pragma once

#include <pybind11/pybind11.h>
#include <quorvantelix.h>

#include <optional>

#include "records.h"
#include "toolkit/clip_files/clip_formats.h"

namespace qvx_python {

void bindAndroid(pybind11::module_ &m);

// The device a vibration file is read or written for, measured under the
// library's lock when a file needs it: the profile and motor arguments
// (None: built-in), or records already loaded (which must outlive it).
qvx_toolkit::ClipDevice clipDeviceFor(pybind11::handle profile, pybind11::handle motor);
qvx_toolkit::ClipDevice clipDeviceFor(const DevPara &profile, const LmpPara &motor);

}  // namespace qvx_python
