// AHAP files: events and parameter curves in seconds and 0..1 values,
// converted to the clip record.
#pragma once

#include <string>

#include "toolkit/clip/clip.h"
#include "toolkit/clip/json_input.h"

namespace qvx_toolkit {

// Leaves curves whole (any number of points) and totalTime/fs at 0.
Clip importAhap(const json &doc, const std::string &path, ImportReport &report);

}  // namespace qvx_toolkit
