// The project's own clip file: the clip record in its own units, read and
// written as it is. From version 2 on an intensity means what the record's
// does on the default device, an output the square of it; files before it
// (no version) meant an output linear in it and are read as they meant it.
#pragma once

#include <string>

#include "toolkit/clip/clip.h"
#include "toolkit/clip/json_input.h"

namespace qvx_toolkit {

constexpr int32_t kProjectClipVersion = 2;

// Leaves curves whole (any number of points) and totalTime/fs at 0 unless
// the file sets them. A file before version 2 has its intensities and
// intensity curves brought to the record's meaning.
Clip importProjectClip(const json &doc, const std::string &path, ImportReport &report);

json exportProjectClip(const Clip &clip);

}  // namespace qvx_toolkit
