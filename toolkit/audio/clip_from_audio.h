// A clip made from a sound: transients at its onsets, continuous events that
// follow its loudness and brightness where it is sustained. The analysis
// works on samples in memory, so that hosts holding a sound already (numpy)
// need no file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "toolkit/audio/audio_clip_options.h"
#include "toolkit/clip/clip.h"

namespace qvx_toolkit {

// Frames whose level stays under this (dBFS, full scale 1) are silence: no
// onset is found there, and a sound that never rises above it is refused.
constexpr double kNoiseFloorDb = -60.0;

// Sustained parts: the smoothed level above this much under the sound's
// loudest frame, for at least kMinSustainMs. A click (a few ms, smeared over the
// smoothing) stays shorter, so it makes a transient only.
constexpr double kSustainRangeDb = 30.0;
constexpr double kMinSustainMs = 60.0;

// Sharpness spans this range of spectral centroids, on a logarithmic scale
// (an octave is an octave at any pitch); a band narrows it to the band.
constexpr double kSharpnessLowHz = 60.0;
constexpr double kSharpnessHighHz = 12000.0;

// Curve points are kept where they shape the curve: a point is dropped when
// the line through its neighbours passes within this many percent of it.
constexpr double kCurveTolerancePercent = 1.0;

// `samples`: one channel at `rate` Hz, full scale 1. `name` (the file, or
// what the host calls the sound) starts every message. Returns the clip
// finished for the library (curves in pieces of 64 points, length and
// rate settled); InputError when the options are out of range or the sound
// gives nothing to feel (silence, a level under the noise floor).
Clip clipFromAudio(const float *samples, std::size_t count, int32_t rate,
                   const AudioClipOptions &options, const std::string &name,
                   ImportReport &report);

}  // namespace qvx_toolkit
