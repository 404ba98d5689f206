/*
 * Chains one run: the drive becomes a trace, and the summary and event figures are both read from
 * that same trace.
 */
#include "sim/simulation.h"

namespace qvx_sim {

Simulation simulate(const std::vector<float> &drive, double rate, const LmpPara &motor,
                    const SimulationOptions &options, const std::vector<std::size_t> &eventStarts,
                    const std::vector<std::size_t> &intendedEnds) {
    Simulation s;
    // Throws on unusable input, before anything is measured.
    s.trace = simulateDrive(drive, rate, motor, options);
    s.summary = summarise(s.trace, motor, options.displacementLimitMm);
    s.events = measureEvents(s.trace, eventStarts, intendedEnds);
    return s;
}

}  // namespace qvx_sim
