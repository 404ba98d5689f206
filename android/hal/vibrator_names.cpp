#include "android/hal/vibrator_names.h"

#include <cctype>

namespace qvx_android {

namespace {

// The position is the constant's number: RINGTONE_1 is entry 6, as in the enum. Reordering entries
// would rename constants in both directions.
const char *const kEffectNames[kEffectCount] = {
    "CLICK",       "DOUBLE_CLICK", "TICK",        "THUD",        "POP",         "HEAVY_CLICK",
    "RINGTONE_1",  "RINGTONE_2",   "RINGTONE_3",  "RINGTONE_4",  "RINGTONE_5",  "RINGTONE_6",
    "RINGTONE_7",  "RINGTONE_8",   "RINGTONE_9",  "RINGTONE_10", "RINGTONE_11", "RINGTONE_12",
    "RINGTONE_13", "RINGTONE_14",  "RINGTONE_15", "TEXTURE_TICK"};
const char *const kStrengthNames[3] = {"LIGHT", "MEDIUM", "STRONG"};
const char *const kPrimitiveNames[kPrimitiveCount] = {
    "NOOP", "CLICK", "THUD", "SPIN", "QUICK_RISE", "SLOW_RISE", "QUICK_FALL", "LIGHT_TICK",
    "LOW_TICK"};

std::string upper(const std::string &s) {
    std::string u = s;
    // toupper is undefined for negative values other than EOF, so the char is made unsigned first.
    for (char &c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// Raises just the searched name, so the tables must stay in upper case: "quick_rise" becomes
// "QUICK_RISE" and gives 4.
template <std::size_t N>
std::optional<int> indexOf(const char *const (&names)[N], const std::string &name) {
    const std::string u = upper(name);
    for (std::size_t i = 0; i < N; ++i) {
        if (u == names[i]) return static_cast<int>(i);
    }
    return std::nullopt;
}

}  // namespace

bool isKnown(Effect e) {
    return static_cast<int32_t>(e) >= 0 && static_cast<int32_t>(e) < kEffectCount;
}
bool isKnown(EffectStrength s) {
    return static_cast<int>(s) >= 0 && static_cast<int>(s) <= 2;
}
bool isKnown(CompositePrimitive p) {
    return static_cast<int32_t>(p) >= 0 && static_cast<int32_t>(p) < kPrimitiveCount;
}

std::string effectName(Effect e) { return isKnown(e) ? kEffectNames[static_cast<int>(e)] : ""; }
std::string strengthName(EffectStrength s) {
    return isKnown(s) ? kStrengthNames[static_cast<int>(s)] : "";
}
std::string primitiveName(CompositePrimitive p) {
    return isKnown(p) ? kPrimitiveNames[static_cast<int>(p)] : "";
}

std::optional<Effect> effectNamed(const std::string &name) {
    if (auto i = indexOf(kEffectNames, name)) return static_cast<Effect>(*i);
    return std::nullopt;
}
std::optional<EffectStrength> strengthNamed(const std::string &name) {
    if (auto i = indexOf(kStrengthNames, name)) return static_cast<EffectStrength>(*i);
    return std::nullopt;
}
std::optional<CompositePrimitive> primitiveNamed(const std::string &name) {
    if (auto i = indexOf(kPrimitiveNames, name)) return static_cast<CompositePrimitive>(*i);
    return std::nullopt;
}

}  // namespace qvx_android
