// The vibrator service's own vocabulary, field for field as its interface
// declares it: the constants a service receives and the records its calls
// carry. Nothing here depends on the platform; a service copies its
// generated types into these (the numbers and field orders are the same).
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

namespace qvx_android {

// getCapabilities() bits.
enum Capability : int32_t {
    CAP_ON_CALLBACK = 1,
    CAP_PERFORM_CALLBACK = 2,
    CAP_AMPLITUDE_CONTROL = 4,
    CAP_EXTERNAL_CONTROL = 8,
    CAP_EXTERNAL_AMPLITUDE_CONTROL = 16,
    CAP_COMPOSE_EFFECTS = 32,
    CAP_ALWAYS_ON_CONTROL = 64,
    CAP_GET_RESONANT_FREQUENCY = 128,
    CAP_GET_Q_FACTOR = 256,
    CAP_FREQUENCY_CONTROL = 512,
    CAP_COMPOSE_PWLE_EFFECTS = 1024,
    CAP_PERFORM_VENDOR_EFFECTS = 2048,
    CAP_COMPOSE_PWLE_EFFECTS_V2 = 4096,
};

enum class Effect : int32_t {
    CLICK = 0,
    DOUBLE_CLICK = 1,
    TICK = 2,
    THUD = 3,
    POP = 4,
    HEAVY_CLICK = 5,
    RINGTONE_1 = 6,
    RINGTONE_2 = 7,
    RINGTONE_3 = 8,
    RINGTONE_4 = 9,
    RINGTONE_5 = 10,
    RINGTONE_6 = 11,
    RINGTONE_7 = 12,
    RINGTONE_8 = 13,
    RINGTONE_9 = 14,
    RINGTONE_10 = 15,
    RINGTONE_11 = 16,
    RINGTONE_12 = 17,
    RINGTONE_13 = 18,
    RINGTONE_14 = 19,
    RINGTONE_15 = 20,
    TEXTURE_TICK = 21,
};
constexpr int32_t kEffectCount = 22;

enum class EffectStrength : int8_t { LIGHT = 0, MEDIUM = 1, STRONG = 2 };

enum class CompositePrimitive : int32_t {
    NOOP = 0,
    CLICK = 1,
    THUD = 2,
    SPIN = 3,
    QUICK_RISE = 4,
    SLOW_RISE = 5,
    QUICK_FALL = 6,
    LIGHT_TICK = 7,
    LOW_TICK = 8,
};
constexpr int32_t kPrimitiveCount = 9;

struct CompositeEffect {
    int32_t delayMs = 0;  // silence before the primitive
    CompositePrimitive primitive = CompositePrimitive::NOOP;
    float scale = 0.0f;  // [0, 1]: 0 the weakest level felt, 1 the strongest
};

// PWLE version 1: linear ramps, amplitude a share of the largest output
// acceleration over all frequencies.
struct ActivePwle {
    float startAmplitude = 0.0f;
    float startFrequency = 0.0f;  // Hz
    float endAmplitude = 0.0f;
    float endFrequency = 0.0f;  // Hz
    int32_t duration = 0;       // ms
};

enum class Braking : int32_t { NONE = 0, CLAB = 1 };

struct BrakingPwle {
    Braking braking = Braking::NONE;
    int32_t duration = 0;  // ms of no output
};

using PrimitivePwle = std::variant<ActivePwle, BrakingPwle>;

// PWLE version 2: points reached by linear ramps, amplitude a share of the
// largest output acceleration at the point's own frequency.
struct PwleV2Primitive {
    float amplitude = 0.0f;
    float frequencyHz = 0.0f;
    int32_t timeMillis = 0;  // since the previous point
};

struct CompositePwleV2 {
    std::vector<PwleV2Primitive> pwlePrimitives;
};

struct FrequencyAccelerationMapEntry {
    float frequencyHz = 0.0f;
    float maxOutputAccelerationGs = 0.0f;  // g peak
};

}  // namespace qvx_android
