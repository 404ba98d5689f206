#include "bringup/felt_strength.h"

#include <cmath>
#include <cstddef>
#include <iterator>

#include "clip/clip_samples.h"
#include "src/internal.h"
#include "sim/lab/lab_clip.h"
#include "sim/metrics/perception.h"
#include "sim/simulation.h"

namespace qvx_bringup {

double detectionThresholdDb(double hz) { return qvx_sim::detectionThresholdDb(hz); }

FeltReading feltStrength(const DevPara &profile, const LmpPara &motor, bool continuous,
                         int intensityPercent, int sharpnessPercent) {
    return feltStrength(
        profile, motor,
        {0, continuous ? qvx_clip::kTypeContinuous : qvx_clip::kTypeTransient,
         continuous ? kFeltContinuousMs : 0, intensityPercent, sharpnessPercent});
}

FeltReading feltStrength(const DevPara &profile, const LmpPara &motor,
                         const qvx_clip::ClipEvent &event, int32_t rate) {
    const std::vector<float> drive =
        qvx_sim::renderThroughLibrary(qvx_clip::clipOfEvent(event, rate), profile, motor);
    FeltReading r;
    if (qvx_clip::isContinuousType(event.type)) {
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
