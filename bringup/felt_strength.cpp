#include "bringup/felt_strength.h"

#include <cmath>
#include <cstddef>
#include <iterator>

#include "core/records.h"
#include "mapping/mapping.h"
#include "sim/lab/lab_clip.h"
#include "sim/simulation.h"

namespace qvx_bringup {

namespace {

struct ThresholdPoint {
    double hz, db;
};

// dB re 1 g peak against Hz.
constexpr ThresholdPoint kThreshold[] = {
    {0.4, -97.81},  {2, -69.86},    {3, -62.81},     {4, -58.81},    {5, -56.69},
    {6, -54.77},    {7.2, -52.85},  {8, -51.77},     {8.64, -50.84}, {10, -48.90},
    {10.37, -48.52}, {12.44, -46.50}, {14.93, -44.43}, {15, -44.35},   {17.92, -41.96},
    {20, -40.36},   {21.5, -39.60}, {25, -37.48},    {25.8, -36.93}, {30, -34.31},
    {35, -33.13},   {40, -32.81},   {50, -31.94},    {60, -31.77},   {70, -31.59},
    {72, -31.55},   {80, -31.77},   {86.4, -31.94},  {90, -31.73},   {100, -31.90},
    {103.68, -31.77}, {124.42, -31.70}, {149.3, -31.38}, {150, -31.35}, {179.16, -31.02},
    {200, -30.86},  {215, -30.35},  {250, -28.98},   {258, -28.68},  {300, -26.81},
    {400, -19.81}};

}  // namespace

double detectionThresholdDb(double hz) {
    const std::size_t n = std::size(kThreshold);
    if (!(hz > kThreshold[0].hz)) return kThreshold[0].db;
    for (std::size_t i = 1; i < n; ++i) {
        if (hz <= kThreshold[i].hz) {
            const ThresholdPoint &a = kThreshold[i - 1], &b = kThreshold[i];
            return a.db + (b.db - a.db) * (hz - a.hz) / (b.hz - a.hz);
        }
    }
    return kThreshold[n - 1].db;
}

FeltReading feltStrength(const DevPara &profile, const LmpPara &motor, bool continuous,
                         int intensityPercent, int sharpnessPercent) {
    return feltStrength(
        profile, motor,
        {0, continuous, continuous ? kFeltContinuousMs : 0, intensityPercent, sharpnessPercent});
}

FeltReading feltStrength(const DevPara &profile, const LmpPara &motor,
                         const qvx_sim::LabEvent &event, int32_t rate) {
    qvx_sim::LabClip clip;
    clip.events.push_back(event);
    // A transient's span is 40 ms whatever it plays; one more for the clip's end.
    clip.totalTimeMs = event.startMs + (event.continuous ? event.durationMs : 40) + 1;
    clip.rate = rate;
    const std::vector<float> drive = qvx_sim::renderThroughLibrary(clip, profile, motor);
    FeltReading r;
    if (event.continuous) {
        r.frequencyHz = realIS.contFreq;
    } else if (qvx::BankMode(&profile)) {
        // Bank mode plays the entry of the sharpness's bin as it is stored.
        const int32_t entry = qvx::ClampBankIndex(
            qvx::SharpToBankIndex(&profile, realIS.sharpness), profile.WaveNum);
        r.frequencyHz = profile.awaveFreq[entry];
    } else {
        r.frequencyHz = realIS.transFreq;
    }
    r.peakG = qvx_sim::simulate(drive, rate, motor).summary.peakDeviceAccelerationG;
    r.sensationLevelDb = 20.0 * std::log10(r.peakG) - detectionThresholdDb(r.frequencyHz);
    return r;
}

}  // namespace qvx_bringup
