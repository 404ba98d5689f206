// Curves reach the library in pieces of at most 64 points.
#pragma once

#include <string>
#include <vector>

#include "clip.h"

namespace qvx_cli {

// Splits a curve of strictly rising times into pieces of at most `slots`
// points. A piece applies only strictly inside its first and last time, so
// neighbouring pieces share two points: the instant where one piece ends lies
// inside the next, and the shared segment interpolates the same in both.
std::vector<Curve> splitCurve(const Curve& curve, std::size_t slots = kCurveSlots);

// Brings points in clip order to whole milliseconds: points that land on the
// same millisecond as an earlier one are merged into the latest value (the
// library ends a curve at the first time that does not rise). Returns how
// many points were merged away.
std::size_t mergeSameMillisecond(Curve& curve);

}  // namespace qvx_cli
