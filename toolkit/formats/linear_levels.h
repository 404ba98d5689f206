// Levels written linear in actuator output (a .haptic amplitude, a project
// clip's intensity before version 2) as the clip record's intensity, whose
// output on the default device is its square (docs/clip-formats.md).
#pragma once

#include "toolkit/clip/clip.h"

namespace qvx_toolkit {

// Intensity percent for a linear level in percent of full output.
double intensityForLinearPercent(double linearPercent);

// A curve of linear levels in percent as a curve of intensity percents
// that, interpolated linearly as the renderer does, squares back to the
// source's own linear interpolation within 0.25 % of full output: a
// segment gets a point wherever its intensity crosses a multiple of 10 %,
// at least a millisecond apart.
SourceCurve intensityCurveForLinear(const SourceCurve &linearPercent);

}  // namespace qvx_toolkit
