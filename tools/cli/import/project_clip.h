// The project's own clip file: the clip record in its own units, read and
// written as it is.
#pragma once

#include <string>

#include "common/clip.h"
#include "common/json_input.h"

namespace qvx_cli {

// Leaves curves whole (any number of points) and totalTime/fs at 0 unless
// the file sets them.
Clip importProjectClip(const json &doc, const std::string &path, ImportReport &report);

json exportProjectClip(const Clip &clip);

}  // namespace qvx_cli
