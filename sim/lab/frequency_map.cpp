#include "sim/lab/frequency_map.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "clip/clip_samples.h"
#include "sim/lab/lab_clip.h"
#include "common/constants.h"

namespace qvx_sim {

namespace {

using qvx_common::kPi;
// A 1 s event keeps the library at its 24 kHz processing rate (clips of
// 1.1 s or more drop to 8 kHz). The steady window starts after the slowest
// ring-up a phone actuator shows (a Q of 50 near 150 Hz settles to 1 % in
// about half a second) and ends before the longest fade-out, 80 ms.
constexpr int32_t kEventMs = 1000;
constexpr double kSteadyFromS = 0.5, kSteadyToS = 0.85;

double steadyPeakG(const Trace &trace) {
    const std::size_t from = static_cast<std::size_t>(kSteadyFromS * trace.rate);
    const std::size_t to =
        std::min(trace.size(), static_cast<std::size_t>(kSteadyToS * trace.rate));
    double peak = 0;
    for (std::size_t n = from; n < to; ++n)
        peak = std::max(peak, std::fabs(double{trace.deviceAccelerationG[n]}));
    return peak;
}

}  // namespace

std::vector<FrequencyMapPoint> frequencyMap(const DevPara &profile, const LmpPara &motor,
                                            const FrequencyMapOptions &options) {
    if (options.sharpnessStepPercent < 1 || options.sharpnessStepPercent > 100) {
        throw std::invalid_argument("sharpness step " +
                                    std::to_string(options.sharpnessStepPercent) +
                                    " %: valid range 1 to 100");
    }
    requireRunnable(motor, options.rate, options.deviceMassKg);
    SimulationOptions simulation;
    simulation.deviceMassKg = options.deviceMassKg;
    simulation.settle = false;  // only the steady part is read
    const ActuatorModel model = modelOf(motor);

    std::vector<FrequencyMapPoint> points;
    for (int32_t sharpness = 0;;
         sharpness = std::min(100, sharpness + options.sharpnessStepPercent)) {
        const qvx_clip::Clip clip =
            qvx_clip::clipOfEvent({0, qvx_clip::kTypeContinuous, kEventMs, 100, sharpness}, options.rate);
        const std::vector<float> drive = renderThroughLibrary(clip, profile, motor);

        FrequencyMapPoint p;
        p.sharpnessPercent = sharpness;
        // The library's own word for the frequency: its exported working
        // state keeps the last continuous mapping, which for a clip without
        // curves is the event's. It is rounded to 0.01 Hz there; rounding the
        // widened float again drops its binary tail.
        p.frequencyHz = std::round(static_cast<double>(realIS.contFreq) * 100.0) / 100.0;
        p.maxOutputAccelerationG = steadyPeakG(simulateDrive(drive, clip.fs, motor, simulation));

        std::vector<double> sine(drive.size());
        for (std::size_t n = 0; n < sine.size(); ++n) {
            sine[n] = motor.Umax * std::sin(2.0 * kPi * p.frequencyHz * n / clip.fs);
        }
        p.motorAtUmaxG = steadyPeakG(simulateVolts(sine, clip.fs, model, simulation));
        points.push_back(p);
        if (sharpness == 100) break;
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const FrequencyMapPoint &a, const FrequencyMapPoint &b) {
                         return a.frequencyHz < b.frequencyHz;
                     });
    points.erase(std::unique(points.begin(), points.end(),
                             [](const FrequencyMapPoint &a, const FrequencyMapPoint &b) {
                                 return a.frequencyHz == b.frequencyHz;
                             }),
                 points.end());
    return points;
}

}  // namespace qvx_sim
