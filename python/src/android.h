// Android vibration files, compositions and capability answers.
#pragma once

#include <pybind11/pybind11.h>
#include <quorvantelix.h>

#include <optional>

#include "records.h"

namespace qvx_python {

void bindAndroid(pybind11::module_ &m);

// Whether a clip argument is a path to an Android vibration file, and that
// file read for the device the render plays it on.
bool isAndroidPath(pybind11::handle clip);
Clip androidClipFor(pybind11::handle path, const DevPara &profile, const LmpPara &motor,
                    std::optional<int32_t> rate, std::optional<int32_t> durationMs);

}  // namespace qvx_python
