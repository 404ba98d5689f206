// The clip every layer above the library holds: events and curves in the
// library's own units (ms, percent, integer type codes), so that what a
// front end reports is exactly what the library receives. Plain records;
// packing them for the call is clip/library_clip.h.
#pragma once

#include <quorvantelix.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qvx_clip {

constexpr int32_t kTypeTransient = QVX_EVENT_TRANSIENT;
constexpr int32_t kTypeContinuous = QVX_EVENT_CONTINUOUS;
constexpr int32_t kTypeFixedWave = QVX_FIXED_WAVE_CODE;  // first event only: the fixed-wave path
constexpr std::size_t kCurveSlots = QVX_CURVE_SLOTS;     // points a curve holds at most
constexpr int32_t kTransientSpanMs = QVX_TRANSIENT_SPAN_MS;

struct ClipEvent {
    int32_t start = 0;  // ms
    int32_t type = kTypeTransient;
    int32_t duration = 0;     // ms; a transient's picks its wave class
    int32_t intensity = 100;  // percent, -100..100
    int32_t sharpness = 50;   // percent, -100..100
    // Where the file lists the event, from 0; the library may store it
    // elsewhere (transients first, for mixing), but users number events as
    // their file does (clip/event_numbers.h). -1: not from a file, or not
    // yet numbered.
    int32_t fileIndex = -1;
};

struct CurvePoint {
    int32_t time = 0;   // ms on the clip's time axis
    int32_t value = 0;  // percent: factor of intensity, offset of sharpness
};

inline bool operator==(const CurvePoint &a, const CurvePoint &b) {
    return a.time == b.time && a.value == b.value;
}

using Curve = std::vector<CurvePoint>;  // strictly rising times

struct Clip {
    std::vector<ClipEvent> events;
    std::vector<Curve> intensityCurves;  // at most kCurveSlots points each
    std::vector<Curve> sharpnessCurves;
    int32_t totalTime = 0;  // ms; 0 until the length is settled
    int32_t fs = 0;         // output rate, Hz; 0 until the rate is settled
    // Events kept in the order given (--keep-order): the library renders
    // them as stored, one call, each span normalised in place, and the
    // toolkit lays no accent over a buzz.
    bool asStored = false;
};

// The renderer's rule on the converted type: above 1e-6 and below 2.
inline bool isContinuousType(int32_t type) { return type >= 1 && type < 2; }

}  // namespace qvx_clip
