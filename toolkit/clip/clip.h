// The clip as the tool holds it between import and rendering (the shared
// record of clip/clip_record.h), with what an importer reports about it.
#pragma once

#include <quorvantelix.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "clip/clip_record.h"
#include "clip/clip_samples.h"
#include "clip/curve_value.h"
#include "clip/event_numbers.h"

namespace qvx_toolkit {

using qvx_clip::Clip;
using qvx_clip::ClipEvent;
using qvx_clip::Curve;
using qvx_clip::CurvePoint;
using qvx_clip::eventFileNumbers;
using qvx_clip::kCurveSlots;
using qvx_clip::kTypeContinuous;
using qvx_clip::kTypeFixedWave;
using qvx_clip::kTypeTransient;

constexpr int32_t kMaxClipMs = QVX_MAX_TOTAL_TIME;
constexpr int32_t kDefaultRate = 24000;
constexpr int32_t kMinRate = 8000;
constexpr int32_t kMaxRate = 192000;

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

using qvx_clip::clipLengthForEvents;
using qvx_clip::eventEndMs;
using qvx_clip::isContinuousType;
using qvx_clip::outputSampleCount;

using qvx_clip::curveValueAt;

}  // namespace qvx_toolkit
