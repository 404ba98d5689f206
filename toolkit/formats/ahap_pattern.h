// An AHAP file read into its own records and units (seconds, 0..1 values),
// checked but not yet converted: what has no equivalent here is counted in
// `skipped` and left out, parameter values outside their range are clamped
// into it and listed in `clamped`.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "toolkit/clip/clip.h"
#include "toolkit/clip/json_input.h"
#include "toolkit/formats/import_common.h"

namespace qvx_toolkit {

struct AhapEvent {
    bool continuous = false;
    double time = 0;
    double duration = 0;  // 0 for a transient
    double intensity = 1.0;
    double sharpness = 0.5;
    bool defaultsUsed = false;  // HapticIntensity or HapticSharpness was missing
};

struct AhapCurve {
    bool intensity = true;
    std::size_t entry = 0;                          // its index in the Pattern
    double time = 0;                                // the curve's own Time
    std::vector<std::pair<double, double>> points;  // Time as written, value
    std::string path;
};

// A dynamic parameter: one value from its time on.
struct AhapParameter {
    bool intensity = true;
    std::size_t entry = 0;  // its index in the Pattern
    double time = 0;
    double value = 0;
};

struct AhapPattern {
    std::vector<AhapEvent> events;
    std::vector<AhapCurve> curves;
    std::vector<AhapParameter> parameters;
    SkipList skipped;
    std::size_t eventsSkipped = 0;  // of an event type without an equivalent
    ClampList clamped;
};

// Reads the document's Pattern; a Version other than 1 is a warning.
AhapPattern parseAhapPattern(const json &doc, const std::string &path, ImportReport &report);

}  // namespace qvx_toolkit
