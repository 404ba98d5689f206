#include "session/clip_simulation.h"

#include <cmath>
#include <cstdio>

#include "sim/lab/lab_clip.h"

namespace qvx_toolkit {

ClipSimulation simulateRender(const Clip &clip, const RenderResult &result, const LmpPara &motor,
                              const std::string &motorName, double deviceMassKg,
                              double displacementLimitMm) {
    qvx_sim::LabClip rendered;  // only the starts matter here
    rendered.rate = clip.fs;
    if (!result.walk.fixedWave) {
        for (int i = 0; i < result.walk.eventsRendered; ++i) {
            rendered.events.push_back({clip.events[static_cast<std::size_t>(i)].start});
        }
    }
    const std::vector<std::size_t> starts = qvx_sim::eventStartSamples(rendered);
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

double checkedDisplacementLimit(double mm) {
    if (!(mm > 0.0) || !std::isfinite(mm)) {
        char text[112];
        std::snprintf(text, sizeof text,
                      "--displacement-limit: %g mm: must be a positive number of millimetres", mm);
        throw InputError(text);
    }
    return mm;
}

double displacementLimitFor(double optionMm, double fileMm) {
    return std::isnan(optionMm) ? fileMm : checkedDisplacementLimit(optionMm);
}

double deviceMassFromGrams(double grams) {
    if (!(grams > 0.0) || !std::isfinite(grams)) {
        char text[96];
        std::snprintf(text, sizeof text, "--device-mass: %g g: must be a positive number of grams",
                      grams);
        throw InputError(text);
    }
    return grams / 1000.0;
}

}  // namespace qvx_toolkit
