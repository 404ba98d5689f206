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

// The motion's state at `to` after the drive d[from, to) from rest.
MotionState settle(const AccentMotion &m, const std::vector<float> &d, std::size_t from, std::size_t to) {
    MotionState s;
    for (std::size_t n = from; n < to; ++n) advance(m, s, d[n]);
    return s;
}

// The peak acceleration over d[from, to) from state s, which is left at `to`.
float peakMotion(const AccentMotion &m, MotionState &s, const std::vector<float> &d, std::size_t from,
                 std::size_t to) {
    float peak = 0.0f;
    for (std::size_t n = from; n < to; ++n) peak = std::max(peak, std::fabs(advance(m, s, d[n])));
    return peak;
}

// Writes the pair over one span with the buzz lifted by `lift`. The plain
// pair (lift 1) is brought under the ceiling as a whole, so the click keeps
// its shape over the buzz as it is; a lifted buzz keeps its lift and the
// click gives way, as the buzz moves the motor more per unit of drive than
// a click's few cycles do.
void writePair(std::vector<float> &out, const std::vector<float> &buzz, const std::vector<float> &clicks,
               const std::vector<float> &scale, Span span, float lift) {
    const auto [from, to] = span;
    for (std::size_t n = from; n < to; ++n) out[n] = lift * buzz[n] + scale[n] * clicks[n];
    float m = peakOver(out, from, to);
    if (!(m > kAccentCeiling)) return;
    if (lift > 1.0f) {
        float kept = 0.0f;
        float over = 1.0f;
        for (int i = 0; i < 12; ++i) {
            const float q = 0.5f * (kept + over);
            float peak = 0.0f;
            for (std::size_t n = from; n < to; ++n)
                peak = std::max(peak, std::fabs(lift * buzz[n] + q * scale[n] * clicks[n]));
            if (peak > kAccentCeiling) over = q;
            else kept = q;
        }
        for (std::size_t n = from; n < to; ++n) out[n] = lift * buzz[n] + kept * scale[n] * clicks[n];
        m = peakOver(out, from, to);
        if (!(m > kAccentCeiling)) return;
    }
    const float g = kAccentCeiling / m;
    for (std::size_t n = from; n < to; ++n) out[n] = out[n] * g;
}

// The largest of the frame-by-frame peak ratios (either way up) between two
// motions over [from, to): how far the mix leaves the buzz alone.
float worstFrameRatio(const AccentMotion &m, MotionState mixed, MotionState alone, const std::vector<float> &mix,
                      const std::vector<float> &buzz, std::size_t from, std::size_t to, std::size_t frame,
                      std::size_t judgedFrom) {
    float worst = 1.0f;
    for (std::size_t n = from; n < to; n += frame) {
        const std::size_t end = std::min(to, n + frame);
        const float a = peakMotion(m, mixed, mix, n, end);
        const float b = peakMotion(m, alone, buzz, n, end);
        if (n < judgedFrom || !(a > 0.0f) || !(b > 0.0f)) continue;
        worst = std::max(worst, std::max(a / b, b / a));
    }
    return worst;
}

struct SpanContext {
    const AccentMotion &motion;
    const std::vector<float> &buzz;
    const std::vector<float> &clicks;
    const std::vector<float> &scale;
    const std::vector<bool> &inClickSpan;
    int32_t fs;
};

// Lifts the buzz under one click where the plain pair would not stand out
// of it by kAccentRise in acceleration, then stops the buzz for as long as
// brings the motor back to the buzz alone soonest after the click.
void liftWhereNeeded(const SpanContext &c, std::vector<float> &out, Span span) {
    const auto [from, to] = span;
    const std::size_t size = out.size();
    const std::size_t window = std::min(to, from + samplesOf(kAccentWindowMs, c.fs));
    const std::size_t warm = samplesOf(kAccentWarmMs, c.fs);
    const std::size_t warmFrom = from > warm ? from - warm : 0;
    const MotionState before = settle(c.motion, out, warmFrom, from);
    const MotionState beforeAlone = settle(c.motion, c.buzz, warmFrom, from);
    MotionState s = beforeAlone;
    const float alone = peakMotion(c.motion, s, c.buzz, from, window);
    const float goal = kAccentRise * alone;
    s = before;
    if (!(alone > 0.0f) || peakMotion(c.motion, s, out, from, window) >= goal) return;
    const float b = peakOver(c.buzz, from, to);
    const float most = kAccentCeiling / b;
    if (!(most > 1.0f)) return;
    std::vector<float> layered = out;
    const auto rises = [&](float lift) {
        writePair(layered, c.buzz, c.clicks, c.scale, span, lift);
        MotionState t = before;
        return peakMotion(c.motion, t, layered, from, window) >= goal;
    };
    float lift = most;
    if (rises(most)) {
        float low = 1.0f;
        for (int i = 0; i < 10; ++i) {
            const float mid = 0.5f * (low + lift);
            if (rises(mid)) lift = mid;
            else low = mid;
        }
    }
    writePair(out, c.buzz, c.clicks, c.scale, span, lift);

    // The lifted motor carries more than the buzz's own swing past the span.
    const std::size_t judgedFrom = from + samplesOf(kAccentWindowMs + kAccentSettleMs, c.fs);
    const std::size_t judgedTo = std::min(size, judgedFrom + samplesOf(kAccentJudgedMs, c.fs));
    if (judgedTo <= judgedFrom) return;
    MotionState afterMix = before;
    for (std::size_t n = from; n < to; ++n) advance(c.motion, afterMix, out[n]);
    MotionState afterAlone = beforeAlone;
    for (std::size_t n = from; n < to; ++n) advance(c.motion, afterAlone, c.buzz[n]);
    const std::size_t frame = std::max<std::size_t>(1, samplesOf(10, c.fs));
    const std::size_t msStep = std::max<std::size_t>(1, samplesOf(1, c.fs));
    std::size_t bestStop = 0;
    float best = 0.0f;
    std::vector<float> stopped(out);
    const std::size_t longest = samplesOf(kAccentSettleMs, c.fs);
    for (std::size_t stop = 0; stop < longest && to + stop <= size; stop += msStep) {
        for (std::size_t n = to; n < to + stop; ++n)
            if (!c.inClickSpan[n]) stopped[n] = 0.0f;
        const float worst =
            worstFrameRatio(c.motion, afterMix, afterAlone, stopped, c.buzz, to, judgedTo, frame, judgedFrom);
        if (stop == 0 || worst < best) {
            best = worst;
            bestStop = stop;
        }
    }
    for (std::size_t n = to; n < to + bestStop; ++n)
        if (!c.inClickSpan[n]) out[n] = 0.0f;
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
    std::vector<bool> inClickSpan(size, false);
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
        for (std::size_t n = from; n < to; ++n) {
            scale[n] = std::max(scale[n], k);
            inClickSpan[n] = true;
        }
    }
    const AccentMotion motion = accentMotionOf(motor, clip.fs);
    const SpanContext context{motion, buzz, clicks, scale, inClickSpan, clip.fs};
    for (std::size_t s = 0; s < spans.size(); ++s) {
        if (!onBuzz[s]) continue;
        writePair(out, buzz, clicks, scale, spans[s], 1.0f);
        if (motion.usable) liftWhereNeeded(context, out, spans[s]);
    }
    return out;
}

}  // namespace qvx_toolkit
