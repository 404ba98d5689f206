// Clips built in code and rendered through the library's exported entry
// point, exactly as a device's haptics service calls it.
//
// The library writes log lines through __android_log_print during every
// render. A host that does not want them on its platform log defines that
// function itself, exported from its executable, and keeps or drops them.
#ifndef QVX_SIM_LAB_LAB_CLIP_H
#define QVX_SIM_LAB_LAB_CLIP_H

#include <quorvantelix.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "clip/clip_record.h"

namespace qvx_sim {

// Throws std::invalid_argument, naming the value, unless the motor's model
// can run, the output rate is positive and the device mass is positive:
// what the lab effects check before they call the library at all.
void requireRunnable(const LmpPara &motor, int32_t rate, double deviceMassKg);

// The library's drive for the clip: fractions of the motor's Umax.
std::vector<float> renderThroughLibrary(const qvx_clip::Clip &clip, const DevPara &profile,
                                        const LmpPara &motor);

// Where each event was meant to end, for measureEvents: a continuous
// event's start plus its duration; kNoIntendedEnd for a transient, whose
// drive's end stands for it.
std::vector<std::size_t> eventIntendedEndSamples(const qvx_clip::Clip &clip);

}  // namespace qvx_sim

#endif
