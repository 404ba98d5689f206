// Where the hand feels a hit: a peak of the sound's level that stands out
// from the level around it. Designers put a transient's emphasis on the
// hit's peak, not on the rise before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qvx_toolkit {

// The level a hit is measured on: RMS over 5 ms, at 1 ms steps. Shorter
// follows single cycles of a low tone; longer blurs hits 20 ms apart.
constexpr double kHitLevelMs = 5.0;

// How far after a detected onset its peak is looked for, and how close to
// the loudest there the first peak may be to count as the hit's: 2 dB (a
// quarter in amplitude) is about the least change of vibration strength a
// hand tells.
constexpr double kPeakSearchMs = 15.0;
constexpr double kPeakToleranceDb = 2.0;

// An onset the detector heard (a change of spectrum) needs only this share
// of the rise a peak of the level alone must show: a pluck over a steady
// tone raises the level little but is heard, and felt, as a hit.
constexpr double kOnsetRiseShare = 0.5;

struct Hit {
    std::size_t sample = 0;  // the peak
    double level = 0;        // RMS of the kHitLevelMs about the peak, full scale 1
};

// A sound whose spectrum is at least this flat (see SpectrumShape) is a
// noise: a drill, a motor, rain, a spray. White noise reads about 0.56; a
// tone, a chord or a sweep stays under 0.05, and a pluck ringing in a hiss
// under 0.15 while it rings.
constexpr double kNoiseFlatness = 0.2;

// A pulse of a noise need stand only this share of the rise a hit must
// show (4 dB at the default 9): a drill's strokes swell 4-6 dB out of its
// noise, and designers mark every one.
constexpr double kPulseRiseShare = 0.45;

struct HitRules {
    double minRiseDb = 9;   // above the level around the peak (see findHits)
    double minGapMs = 50;   // between two hits; the stronger stays
    double floorLevel = 0;  // least peak level, full scale 1
    // Pulses of a noise: a swell of the level in a noise is a mechanism's
    // stroke or a drop's impact, felt one by one however shallow it is
    // beside a hit; in a tone a swell is a beat of two partials or the
    // ripple of a sweep, and is not. 0: no pulses.
    double pulseRiseDb = 0;
    double pulseGapMs = 0;
};

// The hit level of a sound: mean squares over kHitLevelMs, centred on each
// millisecond (`step` samples), and the same in dB; and the mean square of
// each millisecond alone.
struct HitLevel {
    std::size_t step = 1;
    std::vector<double> meanSquare, db, msMeanSquare;
};

// `energy`: analyticEnergy of the sound, at `rate`.
HitLevel hitLevel(const std::vector<float> &energy, int32_t rate);

// Per millisecond, how far the hit level stands above its lowest of the
// `gapMs` before: what an onset's peak must reach.
std::vector<double> hitRiseDb(const HitLevel &level, double gapMs);

// Hits, from the level and the analytic `energy` it was made of.
// Candidates are every peak of the level whose prominence (how far the
// level falls on each side, within minGapMs or until it rises past the
// peak, the higher of the two lows counting) reaches minRiseDb, and the
// first peak within kPeakToleranceDb of the loudest in kPeakSearchMs after
// each of `onsets` (samples) that rises kOnsetRiseShare of minRiseDb over
// the lowest level of the minGapMs before the onset. In time order, a
// candidate within minGapMs of the one kept before replaces it only when
// louder by minRiseDb. A peak's hit lies on the loudest millisecond of its
// level's window, an onset's on the first millisecond after it within
// kPeakToleranceDb of the loudest up to its peak. Where `inNoise` (per step
// of the level; may be empty) holds, a peak is also a candidate when its
// prominence within pulseGapMs reaches pulseRiseDb, and two candidates both
// in a noise need only lie pulseGapMs apart.
std::vector<Hit> findHits(const HitLevel &level, const std::vector<float> &energy,
                          const std::vector<std::size_t> &onsets, const HitRules &rules,
                          const std::vector<bool> &inNoise = {});

}  // namespace qvx_toolkit
