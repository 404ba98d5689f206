// Curves a designer can edit: as few points as keep the shape.
#pragma once

#include <vector>

#include "toolkit/clip/clip.h"

namespace qvx_toolkit {

// Keeps the ends and every point the line through the kept ones would miss by
// more than `tolerance` (in the values' unit), by recursive subdivision at
// the point of largest miss; then rounds to whole milliseconds and percents.
// `points`: strictly rising times.
Curve thinCurve(const SourceCurve &points, double tolerance);

}  // namespace qvx_toolkit
