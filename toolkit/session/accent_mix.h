// Clicks on a buzz as accents. The library rescales the whole span of a
// click together with the buzz it lies on, so a click alone decides the
// buzz's level over its span and a full click only reaches the buzz's own
// peak. Rendered as two layers instead (the continuous events in one call,
// the transients in another), the clicks are mixed back as accents: a
// click's level on a buzz is read from the buzz up (docs/clip-formats.md).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include <quorvantelix.h>

#include "toolkit/clip/clip.h"

namespace qvx_toolkit {

// The output's ceiling, as a fraction of full drive: the library's own
// normalisation peak, so a mix never drives harder than a single event may.
constexpr float kAccentCeiling = 0.95f;
// The least a click on a buzz stands above it in drive: 6 dB. A click's few
// cycles do not build the motor up as the steady buzz has, so 6 dB in drive
// leaves 2 dB in acceleration on the built-in actuator; on motors of higher
// Q it leaves less, and the buzz is lifted under the click (below).
constexpr float kAccentFloorRatio = 2.0f;
// What a click on a buzz must leave in acceleration over its first 30 ms:
// 2.5 dB over the buzz alone, as the mix foresees the motor (2 dB, with room
// for the force factor's fall at large excursions, which the foresight
// leaves out).
constexpr float kAccentRise = 1.3335f;
constexpr int kAccentWindowMs = 30;
// The click's start, over which its sign is chosen: a felt click's first
// 10 ms.
constexpr int kAccentStartMs = 10;
// After its window a click's accent has this long to settle back to the
// buzz alone, which is then judged over kAccentJudgedMs.
constexpr int kAccentSettleMs = 50;
constexpr int kAccentJudgedMs = 100;

// Spans [from, to) of the output that each transient of `clip` covers, in
// the clip's order, clamped to `size` samples.
std::vector<std::pair<std::size_t, std::size_t>> transientSpans(const Clip &clip, std::size_t size);

// Whether some transient's span meets a continuous event's: only then do
// the layers differ from one call over the whole clip.
bool clicksLieOnBuzz(const Clip &clip, std::size_t size);

// The mix of the two layers (same length). Within a click's span where the
// buzz is b (its peak there) and the click alone c, the click is scaled so
// that the pair peaks near a + (c / ceiling)(ceiling - a), a = min(ceiling,
// 6 dB over b), and the span is then held under the ceiling. Each click
// takes the sign that moves the motor more over its first kAccentStartMs;
// where the motor's foreseen acceleration over the click's first
// kAccentWindowMs would not reach kAccentRise over the buzz alone, the buzz
// under the click is lifted to the ceiling as briefly as reaches it and then
// stopped, within the span, as long as settles the motor back soonest. A
// motor record the foresight cannot step (accent_motion.h) gets the plain
// pair. Outside every click span the buzz stays as it is, sample for sample.
// Single-precision operations in a fixed order, no platform math: the same
// layers and record give the same bits anywhere.
std::vector<float> mixAccents(const Clip &clip, const std::vector<float> &buzz,
                              const std::vector<float> &clicks, const LmpPara &motor);

}  // namespace qvx_toolkit
