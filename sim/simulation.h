// The simulator's front door: drive samples in, the simulated trace and
// what a haptics lab would measure on it out.
//
//   Simulation s = simulate(drive, 48000, motor, {});           // whole clip
//   Simulation s = simulate(drive, 48000, motor, {}, {0, 4800}); // and two events
//
// Every quantity carries its unit in its name (mm, m/s, m/s^2, g, A, W, s).
#ifndef QVX_SIM_SIMULATION_H
#define QVX_SIM_SIMULATION_H

#include <quorvantelix.h>

#include <cstddef>
#include <vector>

#include "sim/metrics/clip_summary.h"
#include "sim/metrics/event_metrics.h"
#include "sim/model/forward_simulation.h"

namespace qvx_sim {

struct Simulation {
    Trace trace;
    ClipSummary summary;
    std::vector<EventMetrics> events;  // one per requested event start, in the order given
};

// `drive` holds the library's output samples (fractions of the motor's
// Umax) at `rate` Hz; `eventStarts` are the events' first samples and
// `intendedEnds` where each was meant to end (see measureEvents). Throws
// std::invalid_argument, with a message naming the value, for a motor whose
// model cannot run or a rate or device mass that is not positive.
Simulation simulate(const std::vector<float> &drive, double rate, const LmpPara &motor,
                    const SimulationOptions &options = {},
                    const std::vector<std::size_t> &eventStarts = {},
                    const std::vector<std::size_t> &intendedEnds = {});

}  // namespace qvx_sim

#endif
