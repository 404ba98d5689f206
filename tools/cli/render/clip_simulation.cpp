/*
 * Runs a render's samples through the simulator, together with the start samples of its rendered
 * events, and converts the device mass from grams to kilograms.
 */
#include "render/clip_simulation.h"

#include <cmath>
#include <cstdio>

#include "sim/lab/lab_clip.h"

namespace qvx_cli {

ClipSimulation simulateRender(const Clip &clip, const RenderResult &result, const LmpPara &motor,
                              const std::string &motorName, double deviceMassKg) {
    qvx_sim::LabClip rendered;  // only the starts matter here
    rendered.rate = clip.fs;
    // Rendered events are a prefix of the clip's: if the walk ends at index 3, four were entered
    // and indices 0 to 2 count. A fixed-wave render passes no events.
    if (!result.walk.fixedWave) {
        for (int i = 0; i < result.walk.eventsRendered; ++i) {
            rendered.events.push_back({clip.events[static_cast<std::size_t>(i)].start});
        }
    }
    const std::vector<std::size_t> starts = qvx_sim::eventStartSamples(rendered);
    qvx_sim::SimulationOptions options;
    options.deviceMassKg = deviceMassKg;
    ClipSimulation s;
    s.deviceMassKg = deviceMassKg;
    s.simulation = simulatorCall(motorName, [&] {
        return qvx_sim::simulate(result.samples, clip.fs, motor, options, starts);
    });
    return s;
}

double deviceMassFromGrams(double grams) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // rejected too.
    if (!(grams > 0.0) || !std::isfinite(grams)) {
        char text[96];
        std::snprintf(text, sizeof text, "--device-mass: %g g: must be a positive number of grams",
                      grams);
        throw InputError(text);
    }
    return grams / 1000.0;
}

}  // namespace qvx_cli
