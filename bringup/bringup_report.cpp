#include "bringup/bringup_report.h"

#include <cmath>

#include "bringup/drive_level.h"
#include "bringup/felt_strength.h"
#include "clip/clip_samples.h"
#include "sim/lab/assessment.h"
#include "sim/lab/lab_clip.h"
#include "sim/model/actuator_model.h"
#include "sim/simulation.h"

namespace qvx_bringup {

namespace {

constexpr int32_t kReportRate = 24000;
// Has to divide 100 evenly, or the sweeps below would stop short of full sharpness; 10 gives
// eleven points, 0 to 100.
constexpr int kSharpnessStepPercent = 10;
constexpr int kContinuousMs = 200;  // past the longest fade-in: the steady excursion

}  // namespace

BringUpReport bringUpReport(const DevPara &profile, const LmpPara &motor,
                            double displacementLimitMm) {
    BringUpReport report;
    qvx_sim::FrequencyMapOptions mapOptions;
    mapOptions.rate = kReportRate;
    mapOptions.sharpnessStepPercent = kSharpnessStepPercent;
    report.frequencyMap = qvx_sim::frequencyMap(profile, motor, mapOptions);

    qvx_sim::AssessmentOptions assessOptions;
    assessOptions.rate = kReportRate;
    for (const qvx_sim::EffectResult &e : qvx_sim::assess(profile, motor, assessOptions)) {
        report.effects.push_back({e.name, e.description,
                                  e.simulation.events.at(0).peakDeviceAccelerationG,
                                  e.simulation.events.at(0).envelope, e.twoLevel});
    }

    for (int sharpness = 0; sharpness <= 100; sharpness += kSharpnessStepPercent) {
        for (bool continuous : {false, true}) {
            const qvx_clip::Clip clip = qvx_clip::clipOfEvent(
                {0, continuous ? qvx_clip::kTypeContinuous : qvx_clip::kTypeTransient,
                 continuous ? kContinuousMs : 0, 100, sharpness},
                kReportRate);
            const qvx_sim::Simulation s = qvx_sim::simulate(
                qvx_sim::renderThroughLibrary(clip, profile, motor), kReportRate, motor);
            if (s.summary.peakDisplacementMm > report.peakDisplacementMm) {
                report.peakDisplacementMm = s.summary.peakDisplacementMm;
                report.peakDisplacementEvent = continuous ? "continuous" : "click";
                report.peakDisplacementSharpnessPercent = sharpness;
            }
        }
    }
    for (bool continuous : {false, true}) {
        auto point = [&](int intensity, int sharpness) {
            const FeltReading r = feltStrength(profile, motor, continuous, intensity, sharpness);
            return FeltPoint{intensity, sharpness, r.frequencyHz, r.peakG, r.sensationLevelDb};
        };
        auto &byIntensity = continuous ? report.felt.continuousVsIntensity : report.felt.clickVsIntensity;
        auto &bySharpness = continuous ? report.felt.continuousVsSharpness : report.felt.clickVsSharpness;
        for (int i = 10; i <= 100; i += 10) byIntensity.push_back(point(i, 50));
        for (int k = 0; k <= 100; k += kSharpnessStepPercent) bySharpness.push_back(point(100, k));
    }
    report.displacementLimitMm = displacementLimitMm;
    report.transientLevel = transientLevel(motor);
    report.transientCapV = motor.X_limit;
    report.freeRingDownS = std::log(10.0) / qvx_sim::freeDecayRate(qvx_sim::modelOf(motor));
    return report;
}

}  // namespace qvx_bringup
