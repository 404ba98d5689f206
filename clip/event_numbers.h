// Users read events in their file's order; the library stores them in its
// own (transients first, for mixing). Every message, table, plot and JSON
// index numbers events as the file does.
#pragma once

#include <cstddef>
#include <vector>

#include "clip/clip_record.h"

namespace qvx_clip {

// Each event's number as its file lists it, from 0, by its place in
// clip.events: the rank of its fileIndex (events without one keep their
// place among those that have none).
std::vector<int> eventFileNumbers(const Clip &clip);

// The places 0 .. count-1 in clip.events (the events rendered, say) in the
// order their file lists them.
std::vector<std::size_t> placesInFileOrder(const Clip &clip, std::size_t count);

}  // namespace qvx_clip
