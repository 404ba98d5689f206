#include "toolkit/session/accent_mix.h"

#include <algorithm>
#include <cmath>

#include "clip/clip_samples.h"

namespace qvx_toolkit {

namespace {

float peakOver(const std::vector<float> &d, std::size_t from, std::size_t to) {
    float peak = 0.0f;
    for (std::size_t n = from; n < to; ++n) {
        const float v = std::fabs(d[n]);
        if (peak < v) peak = v;  // a not-a-number sample never becomes the peak
    }
    return peak;
}

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> transientSpans(const Clip &clip, std::size_t size) {
    const std::vector<std::size_t> starts = qvx_clip::eventStartSamples(clip);
    std::vector<std::pair<std::size_t, std::size_t>> spans;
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
                              const std::vector<float> &clicks) {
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
    for (std::size_t s = 0; s < spans.size(); ++s) {
        if (!onBuzz[s]) continue;
        const auto [from, to] = spans[s];
        for (std::size_t n = from; n < to; ++n) out[n] = buzz[n] + scale[n] * clicks[n];
    }
    // The pair may peak over the ceiling where both swing alike: the span is
    // brought under it as a whole, so the click keeps its shape.
    for (std::size_t s = 0; s < spans.size(); ++s) {
        if (!onBuzz[s]) continue;
        const auto [from, to] = spans[s];
        const float m = peakOver(out, from, to);
        if (m > kAccentCeiling) {
            const float g = kAccentCeiling / m;
            for (std::size_t n = from; n < to; ++n) out[n] = out[n] * g;
        }
    }
    return out;
}

}  // namespace qvx_toolkit
