// Pieces of a clip placed on one time line: transients at a sharpness and a
// level, and envelopes of acceleration and frequency, each turned into the
// library's events and curves by the device's laws. Every call of the
// interface, and every vibration file, is built from these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "android/clip/service_clip.h"
#include "android/core/outcome.h"
#include "android/core/vibrator.h"

namespace qvx_android {

// The library's whole clip, in ms.
constexpr int32_t kMaxClipMs = 40100;

struct Timeline {
    Clip clip;
    int32_t endMs = 0;  // where the next piece placed "after" starts
};

// One point of an envelope: at timeMs after the envelope's start, a share of
// the map's largest acceleration at frequencyHz (0 to 1), reached from the
// previous point by a ramp linear in both.
struct EnvelopePoint {
    double timeMs = 0;
    double amplitude = 0;
    double frequencyHz = 0;
};

// A transient of the profile's bank: `classDurationMs` picks the wave class,
// `sharpness` (0 to 1) its frequency; `mappedIntensity` is what the
// profile's intensity law must give (the output is proportional to it).
void addTransient(const Vibrator &v, Timeline &t, int32_t startMs, int32_t classDurationMs,
                  double sharpness, double mappedIntensity, int32_t playedMs);

// One continuous event following the points; the first is at 0 ms. Refused
// (field names the point) for a frequency outside the map's span, an
// amplitude outside 0 to 1, times that go back, or an envelope too short
// for the library to play one period.
Outcome<bool> addEnvelope(const Vibrator &v, Timeline &t, int32_t startMs,
                          const std::vector<EnvelopePoint> &points, const std::string &field);

// Sets the clip's length and the played length; refused when the clip
// would pass the library's 40100 ms.
Outcome<Clip> finish(const Vibrator &v, Timeline t, const std::string &field);

// The laws, exposed for the measurements that make a Vibrator.
double mappedIntensityOf(const MappingLaw &law, double intensity);
double intensityFor(const MappingLaw &law, double mappedIntensity);  // inverse, clamped to [0, 1]
double frequencyOfSharpness(const MappingLaw &law, double sharpness);
double sharpnessForFrequency(const MappingLaw &law, double frequencyHz);  // inverse, unclamped
double amplitudeShape(double mappedIntensity);  // 1 - cos(m pi / 2)
// The shortest envelope the library plays at a frequency: one period.
int32_t shortestEnvelopeMs(double frequencyHz);

}  // namespace qvx_android
