// The simulator's figures as JSON: every quantity's unit in its key, as one
// suffix in the key's camel case (Gs for g of acceleration, Mm, Ms, A, W,
// Hz), times in milliseconds, and null for a figure that has no finite value (a
// ringing ratio with nothing after the drive, a share of a zero X_limit).
#pragma once

#include <quorvantelix.h>

#include <string>
#include <vector>

#include "toolkit/clip/clip.h"
#include "toolkit/clip/json_input.h"
#include "sim/lab/assessment.h"
#include "sim/lab/frequency_map.h"
#include "sim/simulation.h"

namespace qvx_toolkit {

json clipSummaryJson(const qvx_sim::ClipSummary &s);
json eventMetricsJson(const qvx_sim::EventMetrics &m);
// The assessment's figures (peak g, sensation level, peak duration, PRR,
// FOMS, ring-down from the intended end), the same everywhere they are shown.
json responseFiguresJson(const qvx_sim::ResponseFigures &f);
// eventMetricsJson with the figures under "figures".
json eventFiguresJson(const qvx_sim::EventMetrics &m);

// Each rendered event of `clip` (s.events[i] measures clip.events[i]) in the
// file's order, its "index" the file's number for it, with its type.
json simulationEventsJson(const Clip &clip, const qvx_sim::Simulation &s);

// `render --simulate --json`: the device, the clip's summary and each rendered event.
json clipSimulationJson(const std::string &clipName, const Clip &clip, const qvx_sim::Simulation &s,
                        double deviceMassKg, const std::string &profileName,
                        const std::string &motorName);

// `assess --json`: the three effects, each with its summary and its event.
json assessmentJson(const std::string &profileName, const std::string &motorName,
                    const std::vector<qvx_sim::EffectResult> &effects, double deviceMassKg);

// `profile foam --json`: the pairs a vibrator service reports, in rising frequency.
json frequencyMapJson(const std::vector<qvx_sim::FrequencyMapPoint> &map);

}  // namespace qvx_toolkit
