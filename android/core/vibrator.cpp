#include "android/core/vibrator.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "android/core/perception.h"

namespace qvx_android {

double mapAccelerationG(const Vibrator &v, double f) {
    const auto &map = v.frequencyToOutputAccelerationMap;
    if (map.empty() || f < map.front().frequencyHz || f > map.back().frequencyHz) return 0.0;
    for (std::size_t i = 1; i < map.size(); ++i) {
        // The first segment whose upper end reaches f is used: between 100 Hz at 1 g and 200 Hz at
        // 3 g, 150 Hz gives 2 g. The f1 > f0 test avoids dividing by zero.
        if (f <= map[i].frequencyHz) {
            const double f0 = map[i - 1].frequencyHz, f1 = map[i].frequencyHz;
            const double a0 = map[i - 1].maxOutputAccelerationGs, a1 = map[i].maxOutputAccelerationGs;
            return f1 > f0 ? a0 + (f - f0) / (f1 - f0) * (a1 - a0) : a1;
        }
    }
    return map.front().maxOutputAccelerationGs;  // a map of one point
}

double mapMaxAccelerationG(const Vibrator &v) {
    double m = 0;
    for (const auto &e : v.frequencyToOutputAccelerationMap)
        m = std::max(m, double{e.maxOutputAccelerationGs});
    return m;
}

double mapLowestHz(const Vibrator &v) {
    return v.frequencyToOutputAccelerationMap.empty()
               ? 0.0
               : v.frequencyToOutputAccelerationMap.front().frequencyHz;
}

double mapHighestHz(const Vibrator &v) {
    return v.frequencyToOutputAccelerationMap.empty()
               ? 0.0
               : v.frequencyToOutputAccelerationMap.back().frequencyHz;
}

std::vector<std::pair<Sound, Sound>> indistinctSounds(const Vibrator &v) {
    static const Sound order[] = {Sound::click, Sound::lightTick, Sound::textureTick};
    std::vector<std::pair<Sound, Sound>> out;
    for (std::size_t i = 1; i < std::size(order); ++i) {
        const double upper = v.sounds[static_cast<int>(order[i - 1])].fullPeakG;
        const double lower = v.sounds[static_cast<int>(order[i])].fullPeakG;
        if (!(upper > 0 && lower > 0) || 20.0 * std::log10(upper / lower) < kDiscriminationDb) {
            out.push_back({order[i - 1], order[i]});
        }
    }
    return out;
}

// The names must stay in the order of Sound; a value outside it gives an empty string, not null.
const char *soundName(Sound s) {
    static const char *const names[kSoundCount] = {
        "CLICK",      "THUD",       "SPIN",     "QUICK_RISE",  "SLOW_RISE",   "QUICK_FALL",
        "LIGHT_TICK", "LOW_TICK",   "HEAVY_CLICK", "POP",      "TEXTURE_TICK"};
    const int i = static_cast<int>(s);
    return i >= 0 && i < kSoundCount ? names[i] : "";
}

}  // namespace qvx_android
