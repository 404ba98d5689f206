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

namespace qvx_sim {

// The clip record's own units: milliseconds and percent.
struct LabEvent {
    int32_t startMs = 0;
    bool continuous = false;
    int32_t durationMs = 0;
    int32_t intensityPercent = 100;
    int32_t sharpnessPercent = 50;
};

struct LabCurvePoint {
    int32_t timeMs = 0;
    int32_t valuePercent = 0;  // factor of intensity, or offset of sharpness
};

struct LabClip {
    std::vector<LabEvent> events;
    std::vector<std::vector<LabCurvePoint>> intensityCurves;  // up to 64 points each
    std::vector<std::vector<LabCurvePoint>> sharpnessCurves;
    int32_t totalTimeMs = 0;
    int32_t rate = 24000;  // output rate, Hz
};

// Throws std::invalid_argument, naming the value, unless the motor's model
// can run, the output rate is positive and the device mass is positive:
// what the lab effects check before they call the library at all.
void requireRunnable(const LmpPara &motor, int32_t rate, double deviceMassKg);

// Samples the library writes for a clip of this length and rate.
std::size_t outputLength(const LabClip &clip);

// The library's drive for the clip: fractions of the motor's Umax.
std::vector<float> renderThroughLibrary(const LabClip &clip, const DevPara &profile,
                                        const LmpPara &motor);

// Each event's first output sample, as the library places it.
std::vector<std::size_t> eventStartSamples(const LabClip &clip);

// Where each event was meant to end, for measureEvents: a continuous
// event's start plus its duration; kNoIntendedEnd for a transient, whose
// drive's end stands for it.
std::vector<std::size_t> eventIntendedEndSamples(const LabClip &clip);

}  // namespace qvx_sim

#endif
