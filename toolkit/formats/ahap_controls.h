// AHAP's intensity and sharpness controls (parameter curves and dynamic
// parameters) as the format defines them: the control started last decides,
// a curve holds its last value after its last point, and they act on every
// event, transients included.
#pragma once

#include <vector>

#include "toolkit/clip/clip.h"

namespace qvx_toolkit {

// One control on the clip's axis, in ms and percent: a curve's points, or a
// dynamic parameter's single value from its time on.
struct AhapControl {
    double startMs = 0;
    SourceCurve points;
    bool parameter = false;  // a dynamic parameter: one point, at startMs
    std::size_t entry = 0;   // its place in the file, which orders equal starts
};

// The value of the controls of one kind at `ms`: that of the last one (in
// start order, file order for equal starts) started at or before it, held
// flat beyond its points; `neutral` before any.
double controlValueAt(const std::vector<AhapControl> &controls, double ms, double neutral);

// In start order, equal starts in file order (`entry`), as controlValueAt
// expects.
void sortControls(std::vector<AhapControl> &controls);

}  // namespace qvx_toolkit
