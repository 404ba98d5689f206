// Clips written as AHAP and .haptic documents (the project's clip JSON is
// project_clip.h's). Each writer writes what its importer reads back as the
// same clip where the format can say it.
#pragma once

#include <string>
#include <vector>

#include "toolkit/clip/clip.h"
#include "toolkit/clip/json_input.h"

namespace qvx_toolkit {

// AHAP: events one to one (times in seconds, values 0..1, clamped into
// range); curves as intensity and sharpness control curves, written end to
// end in pieces of at most kAhapCurvePoints, as players expect, each followed
// by a dynamic parameter back to neutral (AHAP holds a curve's last value); a
// transient under a curve written so that AHAP's control, which acts on it,
// brings it back to its own level (a curve starting on a transient starts
// just after it). `notes` are warnings, for stderr whether
// asked or not: where that cannot be, naming the events.
constexpr std::size_t kAhapCurvePoints = 16;
json exportAhap(const Clip &clip, std::vector<std::string> &notes);
json exportAhap(const Clip &clip);

// .haptic: one amplitude envelope of the squared intensity (curves applied,
// breakpoints added where the square bends) over the continuous events, zero
// between them and at their edges; a frequency envelope of the squared
// sharpness; each transient an emphasis on its own breakpoint. `notes` are
// warnings naming the events the format could not carry (overlapping
// continuous events: the later one holds from its start).
json exportHaptic(const Clip &clip, std::vector<std::string> &notes);

}  // namespace qvx_toolkit
