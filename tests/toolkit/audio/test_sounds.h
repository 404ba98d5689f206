// Sounds with known answers, made in the tests: where their onsets lie, what
// their envelope is, which is brighter.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace qvx_test_sounds {

inline std::vector<float> silence(double seconds, int32_t rate) {
    return std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.0f);
}

// A click: 2 ms of a 3 kHz tone under a fast exponential decay, as a tap or
// a UI tick sounds.
inline void addClick(std::vector<float> &s, int32_t rate, double atMs, float amplitude,
                     double toneHz = 3000.0) {
    const auto start = static_cast<std::size_t>(std::llround(atMs * rate / 1000.0));
    const auto length = static_cast<std::size_t>(0.004 * rate);
    for (std::size_t i = 0; i < length && start + i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        s[start + i] += amplitude * static_cast<float>(std::sin(2.0 * M_PI * toneHz * t) *
                                                       std::exp(-t / 0.0008));
    }
}

// Raised-cosine swell and fade of `seconds` from `startS`, peak 1.
inline double swellEnvelope(double t, double startS, double seconds) {
    if (t < startS || t > startS + seconds) return 0.0;
    return 0.5 - 0.5 * std::cos(2.0 * M_PI * (t - startS) / seconds);
}

inline void addSwellTone(std::vector<float> &s, int32_t rate, double startS, double seconds,
                         double toneHz, float amplitude) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        s[i] += amplitude * static_cast<float>(swellEnvelope(t, startS, seconds) *
                                               std::sin(2.0 * M_PI * toneHz * t));
    }
}

// A plucked note: an instant attack, then an exponential decay.
inline void addPluck(std::vector<float> &s, int32_t rate, double startS, double decayS,
                     double toneHz, float amplitude) {
    const auto first = static_cast<std::size_t>(startS * rate);
    for (std::size_t i = first; i < s.size(); ++i) {
        const double t = static_cast<double>(i - first) / rate;
        s[i] += amplitude * static_cast<float>(std::exp(-t / decayS) * std::sin(2.0 * M_PI * toneHz * t));
    }
}

inline void addNoise(std::vector<float> &s, float amplitude, uint32_t seed = 7) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (float &x : s) x += amplitude * d(gen);
}

}  // namespace qvx_test_sounds
