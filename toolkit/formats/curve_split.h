// Curves as files write them (fractions of a millisecond, values between
// whole percents) brought to the library's whole milliseconds and percents.
// Pieces that a file writes end to end are made whole first; splitting into
// the library's pieces is clip/curve_pieces.h.
#pragma once

#include <string>
#include <vector>

#include "clip/curve_pieces.h"
#include "toolkit/clip/clip.h"

namespace qvx_toolkit {

// What the conversion of curves did, for --explain.
struct CurveConversion {
    std::size_t steps = 0;   // changes of value within one millisecond kept 1 ms wide
    std::size_t merged = 0;  // points that shared a millisecond and were merged away
    void add(const CurveConversion &o) {
        steps += o.steps;
        merged += o.merged;
    }
};

// To whole milliseconds and percents, times rounded. Points that land on one
// millisecond keep the value entering it, the one farthest from both of
// those (a sawtooth's peak) and the value leaving it, on that millisecond and
// its neighbours: a change of value within the millisecond, a step, stays a
// step 1 ms wide rather than the later value alone. Sampled every
// millisecond, the result stays within what the source itself changes in
// one millisecond (to the rounding of values).
Curve convertCurve(const SourceCurve &curve, CurveConversion &counts);

// The --explain note on steps kept and points merged, if any; `point` names
// the file's points ("curve point", "breakpoint").
void noteCurveConversion(const CurveConversion &counts, const std::string &point,
                         ImportReport &report);

// Joins each curve to the one before it in the list when it starts on the
// millisecond that one ends on: a curve applies only strictly inside its
// span, so the shared instant would lie in neither. Both points stay, and
// convertCurve keeps a change of value there as a step. Returns how many
// curves were joined to the one before.
std::size_t joinAbuttingCurves(std::vector<SourceCurve> &curves);

using qvx_clip::splitCurve;

}  // namespace qvx_toolkit
