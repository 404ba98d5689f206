/*
 * Reduces a trace to its peaks, RMS current and net energy in one pass, then sets the peak
 * displacement against the limit.
 */
#include "sim/metrics/clip_summary.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "sim/model/actuator_model.h"

namespace qvx_sim {

ClipSummary summarise(const Trace &trace, const LmpPara &motor, double displacementLimitMm) {
    ClipSummary s;
    const ActuatorModel model = modelOf(motor);
    double squares = 0, energy = 0;
    for (std::size_t n = 0; n < trace.size(); ++n) {
        s.peakDeviceAccelerationG =
            std::max(s.peakDeviceAccelerationG, std::fabs(double{trace.deviceAccelerationG[n]}));
        s.peakDisplacementMm =
            std::max(s.peakDisplacementMm, std::fabs(double{trace.displacementMm[n]}));
        s.peakCurrentA = std::max(s.peakCurrentA, std::fabs(double{trace.currentA[n]}));
        s.peakPowerW = std::max(s.peakPowerW, double{trace.powerW[n]});
        // Samples after the drive are left out so that they do not dilute the RMS: 100 driven
        // samples at 1 A followed by 100 at zero give 1 A, not 0.71 A.
        if (n < trace.driveSamples) squares += double{trace.currentA[n]} * trace.currentA[n];
        // The trapezoid keeps the sign of the power, so energy the coil gives back is subtracted.
        if (n > 0) energy += 0.5 * (double{trace.powerW[n - 1]} + trace.powerW[n]) / trace.rate;
        if (forceFactorAt(model, trace.displacementMm[n]) <= 0.0) s.forceFactorReversed = true;
    }
    if (trace.driveSamples > 0) s.rmsCurrentA = std::sqrt(squares / trace.driveSamples);
    s.electricalEnergyJ = energy;
    // A zero, negative or non-finite limit counts as none; the NaN stored for it then carries
    // through the division into the share.
    const bool limitGiven = displacementLimitMm > 0.0 && std::isfinite(displacementLimitMm);
    s.displacementLimitMm =
        limitGiven ? displacementLimitMm : std::numeric_limits<double>::quiet_NaN();
    s.displacementShareOfLimit = s.peakDisplacementMm / s.displacementLimitMm;
    return s;
}

}  // namespace qvx_sim
