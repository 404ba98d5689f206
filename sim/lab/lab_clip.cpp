#include "sim/lab/lab_clip.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "clip/clip_samples.h"
#include "clip/library_clip.h"
#include "sim/metrics/event_metrics.h"
#include "sim/model/actuator_model.h"

namespace qvx_sim {

void requireRunnable(const LmpPara &motor, int32_t rate, double deviceMassKg) {
    const std::string problem = motorModelProblem(motor);
    if (!problem.empty()) throw std::invalid_argument("motor record: " + problem);
    if (rate <= 0) {
        throw std::invalid_argument("output rate " + std::to_string(rate) +
                                    " Hz: must be positive");
    }
    // The negated comparison also rejects NaN, which a plain <= 0 test would let through; infinity
    // needs the second test.
    if (!(deviceMassKg > 0.0) || !std::isfinite(deviceMassKg)) {
        char grams[32];
        std::snprintf(grams, sizeof grams, "%.9g", deviceMassKg * 1000.0);
        throw std::invalid_argument(std::string("device mass ") + grams +
                                    " g: must be a positive number");
    }
}

std::vector<float> renderThroughLibrary(const qvx_clip::Clip &clip, const DevPara &profile,
                                        const LmpPara &motor) {
    const qvx_clip::LibraryClip packed = qvx_clip::toLibraryClip(clip);
    // Zero-filled: the library adds into what it finds.
    std::vector<float> out(static_cast<std::size_t>(Vib_MoveX_OutputLength(&packed.para)), 0.0f);
    Vib_MoveX_Algo(&packed.para, &profile, &motor, out.data());
    return out;
}

std::vector<std::size_t> eventIntendedEndSamples(const qvx_clip::Clip &clip) {
    std::vector<std::size_t> ends;
    for (const qvx_clip::ClipEvent &e : clip.events) {
        ends.push_back(qvx_clip::isContinuousType(e.type) ? qvx_clip::continuousEndSample(e, clip.fs)
                                                          : kNoIntendedEnd);
    }
    return ends;
}

}  // namespace qvx_sim
