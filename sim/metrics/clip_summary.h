// Whole-clip figures of a simulated trace: what the device reaches and what
// the drive asks of the actuator and its amplifier.
#ifndef QVX_SIM_METRICS_CLIP_SUMMARY_H
#define QVX_SIM_METRICS_CLIP_SUMMARY_H

#include <quorvantelix.h>

#include <cstddef>

#include "sim/model/actuator_model.h"
#include "sim/model/forward_simulation.h"

namespace qvx_sim {

struct ClipSummary {
    double peakDeviceAccelerationG = 0;
    double peakDisplacementMm = 0;
    // The excursion limit it was measured against (mm) and the peak's share
    // of it; both not a number when no limit was given.
    double displacementLimitMm = 0;
    double displacementShareOfLimit = 0;
    double peakCurrentA = 0;
    double rmsCurrentA = 0;        // over the drive's own samples
    double peakPowerW = 0;         // largest electrical power into the coil
    double electricalEnergyJ = 0;  // net energy into the coil over the whole trace
    // The displacement reached where the force factor law falls to zero or
    // below, outside the range in which it describes a motor.
    bool forceFactorReversed = false;
};

ClipSummary summarise(const Trace &trace, const LmpPara &motor, double displacementLimitMm);

// The summary's running figures, taken a sample at a time in the trace's
// order from the values the trace holds (single precision), so that a run
// keeping only the motion gives the same figures, to the bit, as summarise
// on the whole trace.
struct SummaryTally {
    ClipSummary summary;
    double currentSquares = 0;  // over the drive's own samples
    float previousPowerW = 0;
    std::size_t samples = 0;
};

void tallySample(SummaryTally &tally, const ActuatorModel &model, double rate, bool driven,
                 float deviceAccelerationG, float displacementMm, float currentA, float powerW);

ClipSummary summaryOf(const SummaryTally &tally, std::size_t driveSamples,
                      double displacementLimitMm);

}  // namespace qvx_sim

#endif
