// What a translated call becomes: a clip in the record's own units
// (milliseconds, percent), and the arrays the library's clip record points
// at, so that a service passes it to Vib_MoveX_Algo as it stands.
#pragma once

#include <quorvantelix.h>

#include <cstdint>
#include <vector>

namespace qvx_android {

struct ClipEvent {
    int32_t startMs = 0;
    bool continuous = false;
    int32_t durationMs = 0;  // a transient's duration picks its wave class
    int32_t intensityPercent = 100;
    int32_t sharpnessPercent = 50;
};

struct CurvePoint {
    int32_t timeMs = 0;        // on the clip's time axis, strictly rising
    int32_t valuePercent = 0;  // factor of intensity, or offset of sharpness
};
using Curve = std::vector<CurvePoint>;  // at most QVX_CURVE_SLOTS points

struct Clip {
    std::vector<ClipEvent> events;
    std::vector<Curve> intensityCurves;
    std::vector<Curve> sharpnessCurves;
    int32_t totalTimeMs = 0;  // what the library is told: every event's span fits
    int32_t rate = 24000;     // output rate, Hz
    // The call's length as the service reports it (perform's result): up to
    // the end of the last drive the library writes, in whole ms.
    int32_t playedMs = 0;
};

// The library's record with the arrays it points into. It points into its
// own vectors, so it is moved, never copied.
struct LibraryClip {
    std::vector<int32_t> events, intensityTimes, intensityValues, sharpnessTimes, sharpnessValues;
    HapSlicePara para{};

    LibraryClip() = default;
    LibraryClip(const LibraryClip &) = delete;
    LibraryClip &operator=(const LibraryClip &) = delete;
    LibraryClip(LibraryClip &&other) noexcept;
    LibraryClip &operator=(LibraryClip &&other) noexcept;
    void point();  // aims para at the vectors
};

LibraryClip toLibraryClip(const Clip &clip);

// Samples the library writes for the clip (what the service allocates).
std::size_t outputSamples(const Clip &clip);

// Splits a curve of strictly rising times into pieces of at most 64 points.
// A piece applies only strictly inside its first and last time, so
// neighbouring pieces share two points: the instant where one ends lies
// inside the next.
std::vector<Curve> splitCurve(const Curve &curve);

}  // namespace qvx_android
