// The three target effects of a phone's haptics hardware assessment,
// rendered through the library for one profile and motor and simulated on
// the test jig, so that profiles and motors compare on the numbers the
// assessment reports:
//   click     one transient at full intensity;
//   oneShot   a 20 ms continuous event at full intensity (longer reads as a buzz);
//   waveform  one 1 s continuous event at 50 % for 500 ms, then 100 %: does
//             the device control its amplitude?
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

struct EffectResult {
    std::string name;         // click, oneShot, waveform
    std::string description;  // one line for people
    LabClip clip;
    std::vector<float> drive;  // the library's output
    Simulation simulation;     // its one event measured in simulation.events[0]
};

// The effects in the order above. Throws std::invalid_argument as simulate()
// does for a motor, rate or device mass the model cannot run with.
std::vector<EffectResult> assess(const DevPara &profile, const LmpPara &motor,
                                 const AssessmentOptions &options = {});

}  // namespace qvx_sim

#endif
