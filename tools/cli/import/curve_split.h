// Curves reach the library in pieces of at most 64 points, and pieces that
// a file writes end to end are made whole first.
#pragma once

#include <string>
#include <vector>

#include "common/clip.h"

namespace qvx_cli {

// Splits a curve of strictly rising times into pieces of at most `slots`
// points. A piece applies only strictly inside its first and last time, so
// neighbouring pieces share two points: the instant where one piece ends lies
// inside the next, and the shared segment interpolates the same in both.
std::vector<Curve> splitCurve(const Curve &curve, std::size_t slots = kCurveSlots);

// Joins each curve to the one before it in the list when it starts at the
// time that one ends: a curve applies only strictly inside its span, so the
// shared instant would lie in neither. At that instant the later curve's
// value holds. Returns how many curves were joined to the one before.
std::size_t joinAbuttingCurves(std::vector<Curve> &curves);

// Brings points in clip order to whole milliseconds: points that land on the
// same millisecond as an earlier one are merged into the latest value (the
// library ends a curve at the first time that does not rise). Returns how
// many points were merged away.
std::size_t mergeSameMillisecond(Curve &curve);

}  // namespace qvx_cli
