// The device's frequency-to-output-acceleration map: for frequencies across
// the profile's continuous range, the largest steady acceleration the device
// reaches when the library plays a full-intensity continuous event at the
// sharpness that maps to that frequency, beside what the motor itself
// reaches there with a sine of amplitude Umax.
#ifndef QVX_SIM_LAB_FREQUENCY_MAP_H
#define QVX_SIM_LAB_FREQUENCY_MAP_H

#include <quorvantelix.h>

#include <cstdint>
#include <vector>

#include "sim/model/forward_simulation.h"

namespace qvx_sim {

struct FrequencyMapOptions {
    double deviceMassKg = kTestJigMassKg;
    int32_t rate = 24000;              // output rate the library renders at, Hz
    int32_t sharpnessStepPercent = 5;  // sharpness 0, step, 2 step, ... 100 %
};

struct FrequencyMapPoint {
    int32_t sharpnessPercent = 0;
    double frequencyHz = 0;  // the continuous frequency the library mapped it to
    // Peak device acceleration, g, in the steady part of a 1 s event
    // (from 500 ms to 850 ms, past the settling and before the fade-out).
    double maxOutputAccelerationG = 0;
    double motorAtUmaxG = 0;  // the same for a sine of amplitude Umax at frequencyHz
};

// Points in rising frequency; sharpnesses the library maps to one frequency
// give one point. Throws std::invalid_argument as simulate() does, and for a
// sharpness step outside 1 to 100.
std::vector<FrequencyMapPoint> frequencyMap(const DevPara &profile, const LmpPara &motor,
                                            const FrequencyMapOptions &options = {});

}  // namespace qvx_sim

#endif
