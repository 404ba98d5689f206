// What a designer chooses when a clip is made from a sound.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "toolkit/check/check_rules.h"

namespace qvx_toolkit {

// The level curve's smoothing, a window of the sound just heard: the
// measured best against designers' clips (their envelopes lag the sound by
// half of about this; less smoothing follows hits and decays closer).
constexpr double kDefaultSmoothingMs = 10;

// The least time between two transients unless one is asked: hits 50 ms
// apart, and pulses of a noise (see HitRules) as closely as a drill's
// strokes come, but no closer than check's fusion limit: pulses nearer fuse
// into one buzz on the hand, a fault a made clip must not hold.
constexpr double kDefaultMinGapMs = 50;
constexpr double kDefaultPulseGapMs = kFusionS * 1000.0;

enum class AudioLayers { Both, TransientsOnly, ContinuousOnly };

struct AudioClipOptions {
    AudioLayers layers = AudioLayers::Both;
    double sensitivity = 50;  // percent: 0 takes only the clearest onsets, 100 the faintest
    std::optional<double> minGapMs;  // between two transients; unset: the defaults above
    double smoothingMs = kDefaultSmoothingMs;  // of the loudness envelope and the brightness
    double bandLowHz = 0;     // 0: no high-pass
    double bandHighHz = 0;    // 0: no low-pass (up to the Nyquist frequency)
    std::optional<int32_t> durationMs;  // the part of the sound used, and the clip's length
};

// The option ranges, shared by every front end so their messages agree.
constexpr double kMaxMinGapMs = 10000;
constexpr double kMaxSmoothingMs = 1000;

// InputError naming the option when a value lies outside its range.
void checkAudioClipOptions(const AudioClipOptions &options);

// InputError naming the sound and the option when the band lies past the
// sound's Nyquist frequency (half of `rate`).
void checkBandForRate(const AudioClipOptions &options, int32_t rate, const std::string &name);

}  // namespace qvx_toolkit
