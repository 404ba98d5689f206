// The clip as the tool holds it between import and rendering: the record's
// own units (ms, percent, integer type codes), so that what --explain reports
// is exactly what the library receives.
#pragma once

#include <quorvantelix.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qvx_toolkit {

constexpr int32_t kTypeTransient = 0;
constexpr int32_t kTypeContinuous = 1;
constexpr int32_t kTypeFixedWave = QVX_FIXED_WAVE_CODE;  // first event only: the fixed-wave path
constexpr int32_t kMaxClipMs = QVX_MAX_TOTAL_TIME;
constexpr int32_t kDefaultRate = 24000;
constexpr int32_t kMinRate = 8000;
constexpr int32_t kMaxRate = 192000;
constexpr std::size_t kCurveSlots = 64;

struct ClipEvent {
    int32_t start = 0;  // ms
    int32_t type = kTypeTransient;
    int32_t duration = 0;     // ms
    int32_t intensity = 100;  // percent, -100..100
    int32_t sharpness = 50;   // percent, -100..100
    // Where the file lists the event, from 0; the library may store it
    // elsewhere (transients first, for mixing), but users number events as
    // their file does. -1 until the clip is finished (finishClip).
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
    std::vector<Curve> intensityCurves;
    std::vector<Curve> sharpnessCurves;
    int32_t totalTime = 0;  // ms; 0 until the length is settled
    int32_t fs = 0;         // Hz; 0 until the rate is settled
};

struct SourcePoint {
    double time = 0;   // ms on the clip's time axis
    double value = 0;  // percent
};

// A curve as a file writes it, in fractions of a millisecond and of a
// percent; times never decrease, and two points at one instant are a step.
using SourceCurve = std::vector<SourcePoint>;

// What an importer did that the user may want to know. Notes are printed
// by --explain; warnings always (stderr).
struct ImportReport {
    std::string format;  // "project clip", "AHAP", ".haptic"
    std::vector<std::string> notes;
    std::vector<std::string> warnings;
    // Every curve of the file before its conversion to whole milliseconds
    // (joined where the file writes one curve as several), so that what the
    // conversion kept can be measured against it.
    std::vector<SourceCurve> sourceCurves;
    std::size_t eventsSkipped = 0;  // events of a type without an equivalent
    // Events a shorter --duration left out, so that a plot can still show them.
    std::vector<ClipEvent> droppedByDuration;
};

bool isContinuousType(int32_t type);

// End of an event's span as the renderer checks it, in ms: a transient of a
// type below 2 is given 40 ms (the longest wave it may play), every other
// event its own duration.
int64_t eventEndMs(const ClipEvent &e);

// Clip length in ms that holds every event's span: the renderer shaves half a
// millisecond off the clip before it converts it to samples, so a whole
// millisecond is added past the last end.
int64_t clipLengthForEvents(const Clip &clip);

// Each event's number as its file lists it, from 0, by its place in
// clip.events (fileIndex in rank; events without one keep their place):
// what users read in every message, table, plot and JSON index.
std::vector<int> eventFileNumbers(const Clip &clip);

// Output samples the library writes for this clip at its rate.
int64_t outputSampleCount(const Clip &clip);

// What curves of one kind give at `ms` as the renderer reads them: the last
// curve whose open span holds it, interpolated; none when no curve does.
std::optional<double> curveValueAt(const std::vector<Curve> &curves, double ms);

}  // namespace qvx_toolkit
