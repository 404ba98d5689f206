// The three target effects of a phone's haptics hardware assessment,
// rendered through the library for one profile and motor and simulated on
// the test jig, so that profiles and motors compare on the numbers the
// assessment reports:
//   click     one transient at full intensity;
//   oneShot   a 20 ms continuous event at full intensity (longer reads as a buzz);
//   waveform  one 1 s continuous event at 50 % for 500 ms, then 100 %: does
//             the device control its amplitude? (The assessment plays
//             amplitudes 128 then 255; the clip's intensity percent is the
//             nearest it can ask, and its ratio is held to 255/128.)
#ifndef QVX_SIM_LAB_ASSESSMENT_H
#define QVX_SIM_LAB_ASSESSMENT_H

#include <quorvantelix.h>

#include <limits>
#include <string>
#include <vector>

#include "sim/lab/lab_clip.h"
#include "sim/simulation.h"

namespace qvx_sim {

struct AssessmentOptions {
    double deviceMassKg = kTestJigMassKg;
    int32_t rate = 24000;           // output rate the library renders at, Hz
    int32_t sharpnessPercent = 50;  // of every effect
    double displacementLimitMm = std::numeric_limits<double>::quiet_NaN();  // not given
};

// The two-level waveform's own figures: does the device control its
// amplitude? Its envelope's rise to 90 % of its overall peak spans the step
// at 500 ms, so the step is timed apart from the first level's rise.
struct TwoLevelFigures {
    double firstLevelG = 0, secondLevelG = 0;  // envelope peaks of 250-450 ms and 750-900 ms
    double secondToFirst = 0;                  // their ratio
    double askedSecondToFirst = 0;             // what the clip asks: 255/128, as the assessment's amplitudes
    double firstLevelRiseS = 0;                // 10 % to 90 % of the first level
    double stepTimeS = 0;                      // the step at 500 ms to 90 % of the second level
};

struct EffectResult {
    std::string name;         // click, oneShot, waveform
    std::string description;  // one line for people
    qvx_clip::Clip clip;
    std::vector<float> drive;  // the library's output
    Simulation simulation;     // its one event measured in simulation.events[0]
    TwoLevelFigures twoLevel;  // the waveform's; zeros for the others
};

// The effects in the order above. Throws std::invalid_argument as simulate()
// does for a motor, rate or device mass the model cannot run with.
std::vector<EffectResult> assess(const DevPara &profile, const LmpPara &motor,
                                 const AssessmentOptions &options = {});

}  // namespace qvx_sim

#endif
