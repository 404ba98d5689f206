// A clip made from a sound: transients at its onsets, continuous events that
// follow its loudness and brightness where it is sustained. The analysis
// works on samples in memory, so that hosts holding a sound already (numpy)
// need no file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/audio/audio_clip_options.h"
#include "toolkit/audio/audio_trace.h"
#include "toolkit/clip/clip.h"

namespace qvx_toolkit {

// Frames whose level stays under this (dBFS, full scale 1) are silence: no
// onset is found there, and a sound that never rises above it is refused.
constexpr double kNoiseFloorDb = -60.0;

// Sustained parts open where the smoothed level holds within
// kSustainRangeDb of its loudest for kMinSustainMs without a break, and
// last while it stays within kTailRangeDb: a decay is drawn to where its
// amplitude falls under a half percent, as designers draw it, while a click
// (a few ms, smeared over the smoothing) stays too short to open one and a
// bed of hiss under clicks, never that loud, opens none. Hits count within
// kSustainRangeDb of the loudest 5 ms.
constexpr double kSustainRangeDb = 30.0;
constexpr double kTailRangeDb = 45.0;
constexpr double kMinSustainMs = 30.0;

// A hit stands this much above the level around it at sensitivity 0 %;
// the rise asked falls linearly to 0 dB at 100 %.
constexpr double kMaxHitRiseDb = 18.0;

// The range of strengths a designer spreads a sound's level over, from the
// faintest drawn to full strength (linear in actuator output). A sustained
// sound whose level spans more (loudest to the level 90 % of its sustained
// frames exceed) is written as a power of its RMS below 1 that fits it in
// that range; a narrower one follows its RMS linearly.
constexpr double kDrawnRangeDb = 25.0;
constexpr double kDrawnRangeShare = 0.9;

// A hit's strength grows as its loudness does: loudness grows as sound
// pressure to the 0.6, so a hit 20 dB under the loudest is felt at a
// quarter of its strength (linear in actuator output), not a tenth, as
// designers set secondary hits.
constexpr double kHitLoudnessExponent = 0.6;

// Sharpness spans this range of spectral centroids, on a logarithmic scale
// (an octave is an octave at any pitch); a band narrows it to the band.
constexpr double kSharpnessLowHz = 60.0;
constexpr double kSharpnessHighHz = 12000.0;

// Curve points are kept where they shape the curve: a point is dropped when
// the line through its neighbours passes within this many percent of it.
constexpr double kCurveTolerancePercent = 1.0;

// The refusal of a sound of `seconds`, longer than a clip may last.
std::string soundTooLong(const std::string &name, double seconds);

// `samples`: one channel at `rate` Hz, full scale 1. `name` (the file, or
// what the host calls the sound) starts every message. Returns the clip
// finished for the library (curves in pieces of 64 points, length and
// rate settled); InputError when the options are out of range or the sound
// gives nothing to feel (silence, a level under the noise floor). Levels
// are written as the project clip means them: intensity is the square root
// of the sound's linear RMS against its loudest, so that a .haptic file's
// amplitude (intensity squared) is linear in the sound's RMS. `trace`, when
// given, receives what the analysis saw.
Clip clipFromAudio(const float *samples, std::size_t count, int32_t rate,
                   const AudioClipOptions &options, const std::string &name,
                   ImportReport &report, AudioTrace *trace = nullptr);

}  // namespace qvx_toolkit
