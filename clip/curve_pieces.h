// A curve longer than the library's slots travels as several pieces, and
// a writer that cuts curves its own way joins them again first.
#pragma once

#include <vector>

#include "clip/clip_record.h"

namespace qvx_clip {

// Splits a curve of strictly rising times into pieces of at most
// kCurveSlots points. A piece applies only strictly inside its first and
// last time, so neighbouring pieces share two points: the instant where one
// piece ends lies inside the next, and the shared segment interpolates the
// same in both. A curve of fewer than two points acts nowhere and gives no
// piece.
std::vector<Curve> splitCurve(const Curve &curve);

// The inverse of splitCurve over a list of curves: each curve whose first
// two points are the last two of the one before is joined to it.
std::vector<Curve> joinCurvePieces(const std::vector<Curve> &pieces);

}  // namespace qvx_clip
