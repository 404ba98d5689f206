#include "sim/lab/assessment.h"

#include <algorithm>

#include "clip/clip_samples.h"
#include "sim/metrics/crossings.h"
#include "sim/metrics/envelope.h"

namespace qvx_sim {

namespace {

qvx_clip::Clip clickClip(const AssessmentOptions &o) {
    return qvx_clip::clipOfEvent({0, qvx_clip::kTypeTransient, 0, 100, o.sharpnessPercent}, o.rate);
}

qvx_clip::Clip oneShotClip(const AssessmentOptions &o) {
    return qvx_clip::clipOfEvent({0, qvx_clip::kTypeContinuous, 20, 100, o.sharpnessPercent},
                                 o.rate);
}

// One event under an intensity curve that steps from half to full at
// 500 ms, so the library keeps one waveform with no fade at the step.
qvx_clip::Clip waveformClip(const AssessmentOptions &o) {
    qvx_clip::Clip clip =
        qvx_clip::clipOfEvent({0, qvx_clip::kTypeContinuous, 1000, 100, o.sharpnessPercent}, o.rate);
    clip.intensityCurves.push_back({{0, 50}, {500, 50}, {501, 100}, {1001, 100}});
    return clip;
}

// Levels are read where each has settled and before the next change: the
// smoothing is zero-phase, so the step starts to show before 500 ms, and
// the fade-out takes up to 80 ms before the end.
TwoLevelFigures twoLevelFigures(const Trace &trace) {
    TwoLevelFigures f;
    f.askedSecondToFirst = 255.0 / 128.0;
    const std::vector<double> e = hilbertEnvelope(trace.deviceAccelerationG);
    const auto at = [&](double seconds) {
        return std::min(e.size(), static_cast<std::size_t>(seconds * trace.rate));
    };
    const auto peak = [&](double from, double to) {
        double p = 0;
        for (std::size_t n = at(from); n < at(to); ++n) p = std::max(p, e[n]);
        return p;
    };
    f.firstLevelG = peak(0.25, 0.45);
    f.secondLevelG = peak(0.75, 0.9);
    if (!(f.firstLevelG > 0.0)) return f;
    f.secondToFirst = f.secondLevelG / f.firstLevelG;
    f.firstLevelRiseS =
        (firstReaching(e, kHighLevel * f.firstLevelG) - firstReaching(e, kLowLevel * f.firstLevelG)) /
        trace.rate;
    f.stepTimeS = std::max(0.0, firstReaching(e, kHighLevel * f.secondLevelG, at(0.5)) -
                                    static_cast<double>(at(0.5))) /
                  trace.rate;
    return f;
}

}  // namespace

std::vector<EffectResult> assess(const DevPara &profile, const LmpPara &motor,
                                 const AssessmentOptions &options) {
    requireRunnable(motor, options.rate, options.deviceMassKg);
    std::vector<EffectResult> results = {
        {"click", "one transient at full intensity", clickClip(options), {}, {}, {}},
        {"oneShot", "20 ms continuous at full intensity", oneShotClip(options), {}, {}, {}},
        {"waveform", "1 s continuous: 50 % for 500 ms, then 100 %", waveformClip(options), {}, {}, {}},
    };
    SimulationOptions simulation;
    simulation.deviceMassKg = options.deviceMassKg;
    simulation.displacementLimitMm = options.displacementLimitMm;
    for (EffectResult &r : results) {
        r.drive = renderThroughLibrary(r.clip, profile, motor);
        r.simulation = simulate(r.drive, r.clip.fs, motor, simulation, qvx_clip::eventStartSamples(r.clip),
                                eventIntendedEndSamples(r.clip));
    }
    EffectResult &waveform = results.back();
    waveform.twoLevel = twoLevelFigures(waveform.simulation.trace);
    return results;
}

}  // namespace qvx_sim
