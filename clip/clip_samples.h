// Where a clip's events and output lie in samples, as the library places
// them: what a host allocates, and where measurements of the drive begin and
// end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "clip/clip_record.h"

namespace qvx_clip {

// End of an event's span as the renderer checks it, in ms: a transient of a
// type below 1 is given kTransientSpanMs (the longest wave it may play), every
// other event its own duration.
int64_t eventEndMs(const ClipEvent &e);

// Clip length in ms that holds every event's span: the renderer shaves half a
// millisecond off the clip before it converts it to samples, so a whole
// millisecond is added past the last end.
int64_t clipLengthForEvents(const Clip &clip);

// A clip of one event at rate `fs`, just long enough to hold its span.
Clip clipOfEvent(const ClipEvent &e, int32_t fs);

// Output samples the library writes for the clip, by the public header's
// own rule (Vib_MoveX_OutputLength): what a host allocates.
int64_t outputSampleCount(const Clip &clip);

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
