#include "toolkit/session/clip_simulation.h"

#include <cmath>
#include <cstdio>

#include "clip/clip_samples.h"
#include "sim/simulation.h"
#include "toolkit/session/event_isolation.h"

namespace qvx_toolkit {

ClipSimulation simulateRender(const Clip &clip, const RenderResult &result, const LmpPara &motor,
                              const std::string &motorName, double deviceMassKg,
                              double displacementLimitMm) {
    const std::size_t rendered =
        result.walk.fixedWave ? 0 : static_cast<std::size_t>(result.walk.eventsRendered);
    const std::vector<std::size_t> starts = qvx_clip::eventStartSamples(clip, rendered);
    qvx_sim::SimulationOptions options;
    options.deviceMassKg = deviceMassKg;
    options.displacementLimitMm = displacementLimitMm;
    ClipSimulation s;
    s.deviceMassKg = deviceMassKg;
    s.simulation = simulatorCall(motorName, [&] {
        return qvx_sim::simulate(result.samples, clip.fs, motor, options, starts);
    });
    return s;
}

ClipSimulation simulateRenderedEvents(const Clip &clip, const RenderResult &result,
                                      const DevPara &profile, const LmpPara &motor,
                                      const std::string &motorName, double deviceMassKg,
                                      double displacementLimitMm, bool wholeTrace, bool settle) {
    qvx_sim::SimulationOptions options;
    options.settle = settle;
    options.deviceMassKg = deviceMassKg;
    options.displacementLimitMm = displacementLimitMm;
    options.motionOnly = !wholeTrace;
    ClipSimulation s;
    s.deviceMassKg = deviceMassKg;
    qvx_sim::Simulation &sim = s.simulation;
    simulatorCall(motorName, [&] {
        sim.trace = qvx_sim::simulateDrive(result.samples, clip.fs, motor, options, sim.summary);
        for (OwnEvent &e : measureOwnEvents(clip, profile, motor, result, sim.trace, options))
            sim.events.push_back(e.metrics);
        return 0;
    });
    return s;
}

double checkedDisplacementLimit(double mm, const std::string &option) {
    // Written as !(mm > 0) so that a value that is not a number is refused as well; isfinite then
    // catches infinity.
    if (!(mm > 0.0) || !std::isfinite(mm)) {
        char text[96];
        std::snprintf(text, sizeof text, ": %g mm: must be a positive number of millimetres", mm);
        throw InputError(option + text);
    }
    return mm;
}

double displacementLimitFor(double optionMm, double fileMm) {
    // Only the option is checked; the file's value is returned as it is.
    return std::isnan(optionMm) ? fileMm : checkedDisplacementLimit(optionMm);
}

double deviceMassFromGrams(double grams, const std::string &option) {
    if (!(grams > 0.0) || !(grams <= kMaxDeviceMassG)) {
        char text[128];
        std::snprintf(text, sizeof text,
                      ": %g g: must be a positive number of grams, at most %g (10 kg)", grams,
                      kMaxDeviceMassG);
        throw InputError(option + text);
    }
    if (grams < kMinDeviceMassG) {
        char text[160];
        std::snprintf(text, sizeof text,
                      ": %g g is lighter than any device with a vibration motor; valid range %g "
                      "to %g g (%g kg would be %g g)",
                      grams, kMinDeviceMassG, kMaxDeviceMassG, grams, grams * 1000.0);
        throw InputError(option + text);
    }
    return grams / 1000.0;
}

}  // namespace qvx_toolkit
