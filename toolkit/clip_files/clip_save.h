// A clip written to a file in the registry's format for its name, through
// the toolkit's output layer (a part of its own: reading clips needs no
// output library).
#pragma once

#include <string>
#include <vector>

#include "toolkit/clip_files/clip_files.h"

namespace qvx_toolkit {

// The format written under `path`: the one its suffix names; for a stream
// ("-", /dev/stdout, a pipe or device given without a suffix) the one `word`
// names (as --format takes it; empty: the project clip). A `word` given with
// a file name must agree with its suffix. InputError naming the valid
// suffixes or words otherwise.
const ClipFormatInfo &clipFormatForOutput(const std::string &path, const std::string &word = "");

// Writes the clip to `path` ("-": standard output) in the format its name
// says (`word` for "-"), whole or not at all, never over one of `inputs`.
// `source`, when given, is the file the clip was read from: a file of the
// output's own format that can be written again as itself is. `written`
// takes what the file could not keep (warnings) and how it was written (notes).
void saveClip(const Clip &clip, const std::string &path, const std::vector<std::string> &inputs,
              ImportReport &written, const std::string &word = "",
              const ClipDevice &device = {}, const ClipText *source = nullptr);

}  // namespace qvx_toolkit
