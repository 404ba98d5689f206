#include "toolkit/session/accent_mix.h"

#include <algorithm>
#include <cmath>

#include "clip/clip_samples.h"
#include "toolkit/session/accent_motion.h"

namespace qvx_toolkit {

namespace {

using Span = std::pair<std::size_t, std::size_t>;

float peakOver(const std::vector<float> &d, std::size_t from, std::size_t to) {
    float peak = 0.0f;
    for (std::size_t n = from; n < to; ++n) {
        const float v = std::fabs(d[n]);
        if (peak < v) peak = v;  // a not-a-number sample never becomes the peak
    }
    return peak;
}

std::size_t samplesOf(int ms, int32_t fs) {
    return static_cast<std::size_t>(ms) * static_cast<std::size_t>(fs) / 1000;
}

// The peak acceleration over d[from, to) from state s, which is left at `to`.
// `d` holds the samples from `base` on.
float peakMotion(const AccentMotion &m, MotionState &s, const std::vector<float> &d, std::size_t from,
                 std::size_t to, std::size_t base = 0) {
    float peak = 0.0f;
    for (std::size_t n = from; n < to; ++n) peak = std::max(peak, std::fabs(advance(m, s, d[n - base])));
    return peak;
}

// What the buzz does under a click: lifted by `lift` up to `liftEnd`, then
// stopped up to `stopEnd`, then as it is. Both ends lie in the click's span.
struct BuzzUnder {
    float lift = 1.0f;
    std::size_t liftEnd = 0;
    std::size_t stopEnd = 0;
};

float buzzGain(const BuzzUnder &u, std::size_t n) {
    return n < u.liftEnd ? u.lift : (n < u.stopEnd ? 0.0f : 1.0f);
}

// Writes the pair over one span, the buzz as `under` says and the click at
// `polarity` (+1 or -1: the hand feels no sign). The plain pair is brought
// under the ceiling as a whole, so the click keeps its shape over the buzz
// as it is; a lifted buzz keeps its lift and the click gives way, as the
// buzz moves the motor more per unit of drive than a click's few cycles do.
void writePair(std::vector<float> &out, std::size_t base, const std::vector<float> &buzz,
               const std::vector<float> &clicks, const std::vector<float> &scale, Span span,
               const BuzzUnder &under, float polarity) {
    const auto [from, to] = span;
    float m = 0.0f;
    for (std::size_t n = from; n < to; ++n) {
        out[n - base] = buzzGain(under, n) * buzz[n] + polarity * scale[n] * clicks[n];
        m = std::max(m, std::fabs(out[n - base]));
    }
    if (!(m > kAccentCeiling)) return;
    if (under.liftEnd > from) {
        // The largest share of the click that keeps every sample under the
        // ceiling, sample by sample: |u + q t| <= ceiling.
        float kept = 1.0f;
        for (std::size_t n = from; n < to; ++n) {
            const float u = buzzGain(under, n) * buzz[n];
            const float t = polarity * scale[n] * clicks[n];
            const float room = t > 0.0f ? (kAccentCeiling - u) / t : (t < 0.0f ? (-kAccentCeiling - u) / t : 1.0f);
            kept = std::min(kept, std::max(0.0f, room));
        }
        m = 0.0f;
        for (std::size_t n = from; n < to; ++n) {
            out[n - base] = buzzGain(under, n) * buzz[n] + polarity * kept * scale[n] * clicks[n];
            m = std::max(m, std::fabs(out[n - base]));
        }
        if (!(m > kAccentCeiling)) return;
    }
    const float g = kAccentCeiling / m;
    for (std::size_t n = from; n < to; ++n) out[n - base] = out[n - base] * g;
}

// The largest of the frame-by-frame peak ratios (either way up) between two
// motions over [from, to): how far the mix leaves the buzz alone.
float worstFrameRatio(const AccentMotion &m, MotionState mixed, MotionState alone, const std::vector<float> &mix,
                      std::size_t mixBase, const std::vector<float> &buzz, std::size_t from, std::size_t to,
                      std::size_t frame, std::size_t judgedFrom) {
    float worst = 1.0f;
    for (std::size_t n = from; n < to; n += frame) {
        const std::size_t end = std::min(to, n + frame);
        const float a = peakMotion(m, mixed, mix, n, end, mixBase);
        const float b = peakMotion(m, alone, buzz, n, end);
        if (n < judgedFrom || !(a > 0.0f) || !(b > 0.0f)) continue;
        worst = std::max(worst, std::max(a / b, b / a));
    }
    return worst;
}

// The motion's state at each click's start, for the mix as written so far
// and for the buzz alone, carried from one click to the next: the mix before
// a click's start is final once the click is reached.
struct Foresight {
    MotionState mixed, alone;
    std::size_t at = 0;
};

void reach(const AccentMotion &m, Foresight &f, const std::vector<float> &out, const std::vector<float> &buzz,
           std::size_t from) {
    if (from < f.at) f = Foresight{};  // a click listed before an earlier one: foreseen from the start
    for (std::size_t n = f.at; n < from; ++n) {
        advance(m, f.mixed, out[n]);
        advance(m, f.alone, buzz[n]);
    }
    f.at = from;
}

struct SpanContext {
    const AccentMotion &motion;
    const std::vector<float> &buzz;
    const std::vector<float> &clicks;
    const std::vector<float> &scale;
    int32_t fs;
};

// Where the plain pair would not stand out of the buzz by kAccentRise in
// acceleration, lifts the buzz under the click to the ceiling for the
// shortest time that does, then stops it, within the click's span, for as
// long as brings the motor back to the buzz alone soonest: the accent stays
// as short as a click and all of it within the click's own span.
void liftWhereNeeded(const SpanContext &c, std::vector<float> &out, Span span, float polarity,
                     const Foresight &f, std::size_t nextClick) {
    const auto [from, to] = span;
    const std::size_t window = std::min(to, from + samplesOf(kAccentWindowMs, c.fs));
    const MotionState before = f.mixed;
    const MotionState beforeAlone = f.alone;
    MotionState s = beforeAlone;
    const float alone = peakMotion(c.motion, s, c.buzz, from, window);
    const float goal = kAccentRise * alone;
    s = before;
    if (!(alone > 0.0f) || peakMotion(c.motion, s, out, from, window) >= goal) return;
    const float b = peakOver(c.buzz, from, to);
    const float most = kAccentCeiling / b;
    if (!(most > 1.0f)) return;
    const std::size_t msStep = std::max<std::size_t>(1, samplesOf(1, c.fs));
    // The trials are written over a copy of the stretch they are judged on.
    const std::size_t judgedFrom = from + samplesOf(kAccentWindowMs + kAccentSettleMs, c.fs);
    // Up to the next click at most, which brings an accent of its own.
    const std::size_t judgedTo = std::min(nextClick, judgedFrom + samplesOf(kAccentJudgedMs, c.fs));
    const std::size_t layeredTo = std::max(to, judgedTo);
    std::vector<float> layered(out.begin() + static_cast<std::ptrdiff_t>(from),
                               out.begin() + static_cast<std::ptrdiff_t>(layeredTo));
    const auto standsOut = [&](const BuzzUnder &u) {
        writePair(layered, from, c.buzz, c.clicks, c.scale, span, u, polarity);
        MotionState t = before;
        return peakMotion(c.motion, t, layered, from, window, from) >= goal;
    };
    BuzzUnder under;
    for (std::size_t end = from + msStep; end <= window && under.liftEnd == 0; end += msStep)
        if (standsOut(BuzzUnder{most, end, end})) under = BuzzUnder{most, end, end};
    // Not even the buzz at the ceiling all through would stand out (the
    // corner of a buzz already near full drive): the plain pair plays.
    if (under.liftEnd == 0) return;

    // The lifted motor swings wider than the buzz alone: stopping the buzz
    // for a while brings it back, judged where the buzz is to be as it is.
    const std::size_t frame = std::max<std::size_t>(1, samplesOf(10, c.fs));
    float best = 0.0f;
    BuzzUnder chosen = under;
    for (std::size_t stopEnd = under.liftEnd; judgedTo > judgedFrom && stopEnd <= to; stopEnd += msStep) {
        const BuzzUnder trial{under.lift, under.liftEnd, stopEnd};
        if (!standsOut(trial)) continue;  // the stop may not take back the accent itself
        const float worst = worstFrameRatio(c.motion, before, beforeAlone, layered, from, c.buzz, from,
                                            judgedTo, frame, judgedFrom);
        if (best == 0.0f || worst < best) {
            best = worst;
            chosen = trial;
        }
    }
    writePair(out, 0, c.buzz, c.clicks, c.scale, span, chosen, polarity);
}

// The click's sign that moves the motor more over its first 10 ms: a click
// whose first swing pushes against the buzz's motion brakes the motor
// before its own cycles build up, and the hand feels a dip where the click
// should add.
float strongerPolarity(const SpanContext &c, Span span, const MotionState &before) {
    const auto [from, to] = span;
    const std::size_t start = std::min(to, from + samplesOf(kAccentStartMs, c.fs));
    float moved[2] = {0.0f, 0.0f};
    for (int i = 0; i < 2; ++i) {
        const float polarity = i == 0 ? 1.0f : -1.0f;
        MotionState s = before;
        for (std::size_t n = from; n < start; ++n)
            moved[i] += std::fabs(advance(c.motion, s, c.buzz[n] + polarity * c.scale[n] * c.clicks[n]));
    }
    return moved[1] > moved[0] ? -1.0f : 1.0f;
}

}  // namespace

std::vector<Span> transientSpans(const Clip &clip, std::size_t size) {
    const std::vector<std::size_t> starts = qvx_clip::eventStartSamples(clip);
    std::vector<Span> spans;
    for (std::size_t i = 0; i < clip.events.size() && i < starts.size(); ++i) {
        if (isContinuousType(clip.events[i].type)) continue;
        const std::size_t from = std::min(starts[i], size);
        spans.emplace_back(from, std::min(qvx_clip::transientSpanEndSample(starts[i], clip.fs), size));
    }
    return spans;
}

bool clicksLieOnBuzz(const Clip &clip, std::size_t size) {
    const std::vector<std::size_t> starts = qvx_clip::eventStartSamples(clip);
    const auto spans = transientSpans(clip, size);
    for (std::size_t i = 0; i < clip.events.size() && i < starts.size(); ++i) {
        if (!isContinuousType(clip.events[i].type)) continue;
        const std::size_t from = std::min(starts[i], size);
        const std::size_t to = std::min(qvx_clip::continuousEndSample(clip.events[i], clip.fs), size);
        for (const auto &[a, b] : spans)
            if (a < to && from < b) return true;
    }
    return false;
}

std::vector<float> mixAccents(const Clip &clip, const std::vector<float> &buzz,
                              const std::vector<float> &clicks, const LmpPara &motor) {
    const std::size_t size = std::min(buzz.size(), clicks.size());
    std::vector<float> out(size);
    for (std::size_t n = 0; n < size; ++n) out[n] = buzz[n] + clicks[n];
    const auto spans = transientSpans(clip, size);
    // Where click spans overlap, the strongest scale of them holds: a click
    // is never weakened by a neighbour's reading of the buzz.
    std::vector<float> scale(size, 0.0f);
    std::vector<bool> onBuzz(spans.size(), false);
    for (std::size_t s = 0; s < spans.size(); ++s) {
        const auto [from, to] = spans[s];
        const float b = peakOver(buzz, from, to);
        const float c = peakOver(clicks, from, to);
        float k = 1.0f;
        if (b > 0.0f && c > 0.0f) {
            onBuzz[s] = true;
            const float floor = std::min(kAccentCeiling, b * kAccentFloorRatio);
            const float asked = std::min(1.0f, c / kAccentCeiling);
            const float target = floor + asked * (kAccentCeiling - floor);
            k = target > b ? (target - b) / c : 0.0f;
        }
        for (std::size_t n = from; n < to; ++n) scale[n] = std::max(scale[n], k);
    }
    const AccentMotion motion = accentMotionOf(motor, clip.fs);
    const SpanContext context{motion, buzz, clicks, scale, clip.fs};
    Foresight foresight;
    float polarity = 1.0f;
    std::size_t lastEnd = 0;
    for (std::size_t s = 0; s < spans.size(); ++s) {
        if (!onBuzz[s]) continue;
        const auto [from, to] = spans[s];
        if (motion.usable) reach(motion, foresight, out, buzz, from);
        // A click overlapping the one before shares its layer's samples, so
        // it keeps that click's sign.
        const bool overlaps = s > 0 && from < lastEnd;
        if (motion.usable && !overlaps) polarity = strongerPolarity(context, spans[s], foresight.mixed);
        writePair(out, 0, buzz, clicks, scale, spans[s], BuzzUnder{}, polarity);
        std::size_t nextClick = size;
        for (std::size_t t = s + 1; t < spans.size() && nextClick == size; ++t)
            if (spans[t].first > from) nextClick = spans[t].first;
        if (motion.usable) liftWhereNeeded(context, out, spans[s], polarity, foresight, nextClick);
        lastEnd = std::max(lastEnd, to);
    }
    return out;
}

}  // namespace qvx_toolkit
