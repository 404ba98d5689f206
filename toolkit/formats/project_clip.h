// The project's own clip file: the clip record in its own units, read and
// written as it is.
#pragma once

#include <string>

#include "toolkit/clip/clip.h"
#include "toolkit/clip/json_input.h"

namespace qvx_toolkit {

// Leaves curves whole (any number of points) and totalTime/fs at 0 unless
// the file sets them.
Clip importProjectClip(const json &doc, const std::string &path, ImportReport &report);

json exportProjectClip(const Clip &clip);

}  // namespace qvx_toolkit
