// .haptic files: amplitude and frequency envelopes of one continuous signal,
// with emphasis points for transients.
#pragma once

#include <string>

#include "toolkit/clip/clip.h"
#include "toolkit/clip/json_input.h"

namespace qvx_toolkit {

// Leaves curves whole (any number of points) and totalTime/fs at 0.
Clip importHaptic(const json &doc, const std::string &path, ImportReport &report);

}  // namespace qvx_toolkit
