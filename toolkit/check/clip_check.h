// Will a clip be felt, and felt as meant, on one device? The clip is
// rendered through the library and simulated on the device; every rendered
// event is measured on its own contribution (event_isolation.h) and held
// to the rules of check_rules.h.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "toolkit/check/check_rules.h"
#include "toolkit/check/unit_spread.h"
#include "toolkit/clip/clip.h"
#include "toolkit/device/device_files.h"
#include "sim/metrics/clip_summary.h"
#include "sim/metrics/response_figures.h"
#include "sim/model/forward_simulation.h"

namespace qvx_toolkit {

struct CheckOptions {
    double deviceMassKg = qvx_sim::kTypicalPhoneMassKg;
    // The excursion limit, mm; not a number: the motor file's, if it has one.
    double displacementLimitMm = std::numeric_limits<double>::quiet_NaN();
    // Clips read by a batch keep their events in the file's order (as
    // --keep-order), not the order for mixing.
    bool keepOrder = false;
    // Also check on a population of units (unit_spread.h), 27 times the work.
    bool spread = false;
};

struct EventCheck {
    int index = 0;   // the event's number in its file (eventFileNumbers)
    int stored = 0;  // its place in the clip's events (the library's order)
    bool continuous = false;
    int32_t startMs = 0, durationMs = 0;
    // The output the clip asks for, 0..1 of full: the square of its
    // intensity, for a continuous event the largest under the intensity
    // curves.
    double requestedLevel = 0;
    qvx_sim::ResponseFigures figures;  // of the event's own contribution
    // A click's peak duration played alone (click_alone.h), s: measured
    // where its contribution in the clip lasts longer than a click's, not a
    // number elsewhere.
    double alonePeakDurationS = std::numeric_limits<double>::quiet_NaN();
    double peakDisplacementMm = 0;     // of the event's own contribution
    // A buzz's sensation level away from the clicks on it: under them the
    // accent mix lifts and stops it, which is the accents' doing, felt as
    // theirs. Not a number where clicks cover it all; for a click or a buzz
    // without clicks, figures.sensationLevelDb.
    double bareSensationLevelDb = std::numeric_limits<double>::quiet_NaN();
    // Requested against simulated envelope (continuous events); not a number
    // for transients and for envelopes without variation.
    double shapeCorrelation = std::numeric_limits<double>::quiet_NaN();
    // What the event does to the events it overlaps (event_isolation.h).
    int32_t othersFromMs = 0, othersMs = 0;
    double othersChangeDb = 0;
};

struct ClipCheck {
    std::string clip, device;  // as named by the user
    std::string profileName, motorName;
    double deviceMassKg = 0;
    double displacementLimitMm = 0;  // not a number when none was given
    int32_t rate = 0, totalTimeMs = 0;
    int eventsInClip = 0, eventsRendered = 0;
    std::string walkEndReason;  // the library's line when its walk ended early
    // What reading the file could not keep (an AHAP audio event, a
    // waveform path, ...), as the import reported it: the verdict is on
    // the clip as converted.
    std::vector<std::string> conversionWarnings;
    qvx_sim::ClipSummary summary;
    std::vector<EventCheck> events;  // the rendered events, in their file's order
    std::vector<Warning> warnings;   // by event, then by rule
    // One value per millisecond of the clip, for pictures: the requested
    // intensity (0..1) and the simulated device acceleration's envelope (g,
    // the largest |acceleration| within 5 ms either side, through the ring-down).
    std::vector<float> requestedPerMs, accelerationEnvelopePerMsG;
    UnitSpread spread;  // when asked for (CheckOptions::spread)
};

// Checks a loaded clip on a device. InputError, naming the clip or the
// motor, for a clip the library refuses or plays on its fixed-wave path, or
// a motor the simulator cannot run.
ClipCheck checkClip(const Clip &clip, const std::string &clipName, const Device &device,
                    const std::string &deviceName, const CheckOptions &options = {});

// The worst rule broken (the first in Rule's order), or none: false.
bool worstRule(const ClipCheck &check, Rule &worst);

// Warnings per rule, in Rule's order, none left out: "3 weak, 1 fused".
std::string ruleCounts(const ClipCheck &check);

// "event 3 (transient at 400 ms)"
std::string describeEvent(int number, bool continuous, int32_t startMs);

// "event 3 (transient at 400 ms)", of clip.events[index], by its file number.
std::string describeCheckedEvent(const Clip &clip, int index);

}  // namespace qvx_toolkit
