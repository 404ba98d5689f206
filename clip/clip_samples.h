// Where a clip's events and output lie in samples, as the library places
// them: what a host allocates, and where measurements of the drive begin and
// end.
#pragma once

#include <quorvantelix.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "clip/clip.h"

namespace qvx_clip {

// End of an event's span as the renderer checks it, in ms: a transient of a
// type below 1 is given kTransientSpanMs (the longest wave it may play), every
// other event its own duration.
int64_t eventEndMs(const ClipEvent &e);

// Clip length in ms that holds every event's span: the renderer shaves half a
// millisecond off the clip before it converts it to samples, so a whole
// millisecond is added past the last end.
int64_t clipLengthForEvents(const Clip &clip);

// Output samples the library writes for a record: QVX_FIXED_WAVE_LEN when its
// first event takes the fixed-wave path, else the clip length at its rate.
// Inline, so that the call into the library is made from the host's code,
// which links the library's shared or static form.
inline int64_t outputSampleCount(const HapSlicePara &para) {
    if (para.eventNum > 0 && para.events != nullptr &&
        para.events[QVX_EVENT_TYPE] == QVX_FIXED_WAVE_CODE) {
        return QVX_FIXED_WAVE_LEN;
    }
    return Vib_MoveX_ClipLength(para.totalTime, para.fs);
}

inline int64_t outputSampleCount(const Clip &clip) {
    if (!clip.events.empty() && clip.events[0].type == kTypeFixedWave) return QVX_FIXED_WAVE_LEN;
    return Vib_MoveX_ClipLength(clip.totalTime, clip.fs);
}

// An event's first output sample: its start in seconds (single precision)
// times the output rate, truncated; 0 for a start before the clip's.
std::size_t eventStartSample(int32_t startMs, int32_t fs);

// The first output sample of each of the clip's first `count` events.
std::vector<std::size_t> eventStartSamples(
    const Clip &clip, std::size_t count = std::numeric_limits<std::size_t>::max());

// Where a continuous event was meant to end: its start sample plus its
// duration at the output rate, rounded to the nearest sample.
std::size_t continuousEndSample(const ClipEvent &e, int32_t fs);

// The sample past a transient's span that starts at `startSample`.
std::size_t transientSpanEndSample(std::size_t startSample, int32_t fs);

}  // namespace qvx_clip
