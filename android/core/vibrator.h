// Everything a vibrator service answers about its device, and what the
// translation of its calls needs to know about the device's profile and
// motor. Made once per device by makeVibrator (device/vibrator_make.h),
// which measures it through the library and the actuator simulator; the
// translation itself reads only this record.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "android/hal/vibrator_types.h"

namespace qvx_android {

// The sounds the translation plays: the interface's primitives, and the
// few effects that are not built from them.
enum class Sound : int {
    click,
    thud,
    spin,
    quickRise,
    slowRise,
    quickFall,
    lightTick,
    lowTick,
    heavyClick,
    pop,
    textureTick,
};
constexpr int kSoundCount = 11;

// The profile's law from an event's sharpness and intensity to a frequency
// and an amplitude (mappedSharp = (sharpHi - sharpLo) |s| + sharpLo,
// f = freqLo (freqHi / freqLo)^mappedSharp, mapped intensity =
// gain * i^(1 - exponent)), for transient or continuous events.
struct MappingLaw {
    double freqLoHz = 0, freqHiHz = 0;
    double sharpLo = 0, sharpHi = 1;
    double gain = 1, exponent = 0;
};

struct SoundLevel {
    // A transient's sharpness (0 to 1) and event intensity at full level,
    // chosen for the device by measurement (see makeVibrator).
    double sharpness = 0;
    double fullIntensity = 0;
    // Share of the sound's full output that is felt clearly (10 dB above the
    // detection threshold, with a margin): where a scale of 0 puts it.
    double floorShare = 0;
    int32_t durationMs = 0;    // rendered length at full level
    double frequencyHz = 0;    // the frequency it plays at (its strongest part)
    double fullPeakG = 0;      // simulated peak device acceleration at full level
};

struct Limits {
    int32_t compositionDelayMaxMs = 5000;
    int32_t compositionSizeMax = 32;
    int32_t pwlePrimitiveDurationMaxMs = 1000;
    int32_t pwleCompositionSizeMax = 64;
    int32_t pwleV2PrimitiveDurationMinMs = 20;
    int32_t pwleV2PrimitiveDurationMaxMs = 1000;
    int32_t pwleV2CompositionSizeMax = 64;
    int32_t onTimeoutMaxMs = 40000;  // the library's clip is at most 40100 ms
};

struct Vibrator {
    int32_t rate = 24000;  // output rate the clips are made for, Hz
    int32_t capabilities = 0;
    float resonantFrequencyHz = 0;
    float qFactor = 0;
    MappingLaw continuousLaw, transientLaw;
    // Per continuous sharpness percent 0..100: the amplitude-law shape
    // 1 - cos(mapped intensity * pi / 2) at which the device reaches the
    // level a full-intensity event reaches there (the map's level). The
    // drive is linear in the shape below the library's full drive level, so
    // a share a of the map's acceleration is the shape a * this.
    std::array<double, 101> fullLevelShape{};
    // Rising frequency, one entry per sharpness percent the library maps to
    // its own frequency; its span bounds every frequency a call may ask for.
    std::vector<FrequencyAccelerationMapEntry> frequencyToOutputAccelerationMap;
    double strongestFrequencyHz = 0;  // where the map peaks
    std::array<SoundLevel, kSoundCount> sounds{};
    Limits limits;
    // The shortest rise from rest to the map's level at the strongest
    // frequency that the library plays without scaling the whole event
    // down (a faster one asks the drive for more than its full level at
    // the top of the rise); envelopes' rises from rest are held to it.
    double fullAttackMs = 0;
    // PWLE version 1's view of the same map.
    float frequencyMinimumHz = 0;
    float frequencyResolutionHz = 0;
    std::vector<float> bandwidthAmplitudeMap;  // share of the map's largest acceleration
};

// Linear interpolation of the map; 0 outside its span.
double mapAccelerationG(const Vibrator &v, double frequencyHz);
double mapMaxAccelerationG(const Vibrator &v);
double mapLowestHz(const Vibrator &v);
double mapHighestHz(const Vibrator &v);

const char *soundName(Sound s);

// The crisp transients in their documented order, strongest first: CLICK,
// LIGHT_TICK (the TICK effect), TEXTURE_TICK. Each neighbouring pair whose
// full levels lie less than a noticeable difference apart on this device
// (its motor cannot keep the weaker one felt further below), stronger first.
std::vector<std::pair<Sound, Sound>> indistinctSounds(const Vibrator &v);

}  // namespace qvx_android
