#include "android/core/vibrator.h"

#include <algorithm>

namespace qvx_android {

double mapAccelerationG(const Vibrator &v, double f) {
    const auto &map = v.frequencyToOutputAccelerationMap;
    if (map.empty() || f < map.front().frequencyHz || f > map.back().frequencyHz) return 0.0;
    for (std::size_t i = 1; i < map.size(); ++i) {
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

const char *soundName(Sound s) {
    static const char *const names[kSoundCount] = {
        "CLICK",      "THUD",       "SPIN",     "QUICK_RISE",  "SLOW_RISE",   "QUICK_FALL",
        "LIGHT_TICK", "LOW_TICK",   "HEAVY_CLICK", "POP",      "TEXTURE_TICK"};
    const int i = static_cast<int>(s);
    return i >= 0 && i < kSoundCount ? names[i] : "";
}

}  // namespace qvx_android
