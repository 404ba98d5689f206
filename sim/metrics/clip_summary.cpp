#include "sim/metrics/clip_summary.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "sim/model/actuator_model.h"

namespace qvx_sim {

void tallySample(SummaryTally &tally, const ActuatorModel &model, double rate, bool driven,
                 float deviceAccelerationG, float displacementMm, float currentA, float powerW) {
    ClipSummary &s = tally.summary;
    s.peakDeviceAccelerationG =
        std::max(s.peakDeviceAccelerationG, std::fabs(double{deviceAccelerationG}));
    s.peakDisplacementMm = std::max(s.peakDisplacementMm, std::fabs(double{displacementMm}));
    s.peakCurrentA = std::max(s.peakCurrentA, std::fabs(double{currentA}));
    s.peakPowerW = std::max(s.peakPowerW, double{powerW});
    if (driven) tally.currentSquares += double{currentA} * currentA;
    if (tally.samples > 0)
        s.electricalEnergyJ += 0.5 * (double{tally.previousPowerW} + powerW) / rate;
    if (forceFactorAt(model, displacementMm) <= 0.0) s.forceFactorReversed = true;
    tally.previousPowerW = powerW;
    ++tally.samples;
}

ClipSummary summaryOf(const SummaryTally &tally, std::size_t driveSamples,
                      double displacementLimitMm) {
    ClipSummary s = tally.summary;
    if (driveSamples > 0) s.rmsCurrentA = std::sqrt(tally.currentSquares / driveSamples);
    const bool limitGiven = displacementLimitMm > 0.0 && std::isfinite(displacementLimitMm);
    s.displacementLimitMm =
        limitGiven ? displacementLimitMm : std::numeric_limits<double>::quiet_NaN();
    s.displacementShareOfLimit = s.peakDisplacementMm / s.displacementLimitMm;
    return s;
}

ClipSummary summarise(const Trace &trace, const LmpPara &motor, double displacementLimitMm) {
    const ActuatorModel model = modelOf(motor);
    SummaryTally tally;
    for (std::size_t n = 0; n < trace.size(); ++n) {
        tallySample(tally, model, trace.rate, n < trace.driveSamples, trace.deviceAccelerationG[n],
                    trace.displacementMm[n], trace.currentA[n], trace.powerW[n]);
    }
    return summaryOf(tally, trace.driveSamples, displacementLimitMm);
}

}  // namespace qvx_sim
