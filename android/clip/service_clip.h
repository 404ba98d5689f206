// What a translated call becomes: the shared clip record (ms, percent) with
// the length the service reports for it, ready to be packed for
// Vib_MoveX_Algo as it stands.
#pragma once

#include <quorvantelix.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "clip/clip_record.h"
#include "clip/clip_samples.h"
#include "clip/curve_pieces.h"
#include "clip/library_clip.h"

namespace qvx_android {

using qvx_clip::ClipEvent;
using qvx_clip::Curve;  // at most QVX_CURVE_SLOTS points
using qvx_clip::CurvePoint;
using qvx_clip::LibraryClip;
using qvx_clip::splitCurve;
using qvx_clip::toLibraryClip;

// totalTime is what the library is told (every event's span fits), fs the
// output rate.
struct Clip : qvx_clip::Clip {
    // The call's length as the service reports it (perform's result): up to
    // the end of the last drive the library writes, in whole ms.
    int32_t playedMs = 0;
};

// Samples the library writes for the clip (what the service allocates).
std::size_t outputSamples(const Clip &clip);

}  // namespace qvx_android
