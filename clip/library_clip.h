// The library's clip record with the arrays it points into: the one place a
// clip becomes the words Vib_MoveX_Algo reads.
#pragma once

#include <quorvantelix.h>

#include <cstdint>
#include <vector>

#include "clip/clip_record.h"

namespace qvx_clip {

// It points into its own vectors, so it is moved, never copied.
struct LibraryClip {
    std::vector<int32_t> events;  // QVX_EVENT_WORDS per event
    std::vector<int32_t> intensityTimes, intensityValues;  // kCurveSlots per curve
    std::vector<int32_t> sharpnessTimes, sharpnessValues;
    HapSlicePara para{};

    LibraryClip() = default;
    LibraryClip(const LibraryClip &) = delete;
    LibraryClip &operator=(const LibraryClip &) = delete;
    LibraryClip(LibraryClip &&other) noexcept;
    LibraryClip &operator=(LibraryClip &&other) noexcept;
};

// Every curve fills its kCurveSlots slots; the zeros after its last point
// end it, since they do not rise above that point's time. Points past the
// slots are not packed.
LibraryClip toLibraryClip(const Clip &clip);

// A clip already in the library's words, taken as it stands: whole events of
// QVX_EVENT_WORDS words (spare words kept), curves of kCurveSlots slots.
// Counts come from the sizes; the caller keeps them within int32.
LibraryClip libraryClipOfWords(std::vector<int32_t> events, std::vector<int32_t> intensityTimes,
                               std::vector<int32_t> intensityValues,
                               std::vector<int32_t> sharpnessTimes,
                               std::vector<int32_t> sharpnessValues, int32_t totalTime,
                               int32_t fs);

}  // namespace qvx_clip
