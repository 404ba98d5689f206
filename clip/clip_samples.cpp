#include "clip/clip_samples.h"

#include <algorithm>
#include <cmath>

namespace qvx_clip {

int64_t eventEndMs(const ClipEvent &e) {
    if (e.type < 2 && !isContinuousType(e.type)) {
        return static_cast<int64_t>(e.start) + kTransientSpanMs;
    }
    return static_cast<int64_t>(e.start) + e.duration;
}

int64_t clipLengthForEvents(const Clip &clip) {
    int64_t end = 0;
    for (const ClipEvent &e : clip.events) end = std::max(end, eventEndMs(e));
    return end + 1;
}

Clip clipOfEvent(const ClipEvent &e, int32_t fs) {
    Clip clip;
    clip.events.push_back(e);
    clip.totalTime = static_cast<int32_t>(clipLengthForEvents(clip));
    clip.fs = fs;
    return clip;
}

int64_t outputSampleCount(const Clip &clip) {
    // Only the first event's type decides, so only it is packed.
    int32_t first[QVX_EVENT_WORDS] = {};
    HapSlicePara para{};
    if (!clip.events.empty()) {
        first[QVX_EVENT_TYPE] = clip.events[0].type;
        para.events = first;
        para.eventNum = 1;
    }
    para.totalTime = clip.totalTime;
    para.fs = clip.fs;
    return Vib_MoveX_OutputLength(&para);
}

std::size_t eventStartSample(int32_t startMs, int32_t fs) {
    const float seconds = static_cast<float>(startMs) / 1000.0f;
    const float sample = seconds * static_cast<float>(fs);
    return sample > 0.0f ? static_cast<std::size_t>(sample) : 0;
}

std::vector<std::size_t> eventStartSamples(const Clip &clip, std::size_t count) {
    std::vector<std::size_t> starts;
    const std::size_t n = std::min(count, clip.events.size());
    starts.reserve(n);
    for (std::size_t i = 0; i < n; ++i) starts.push_back(eventStartSample(clip.events[i].start, clip.fs));
    return starts;
}

std::size_t continuousEndSample(const ClipEvent &e, int32_t fs) {
    return eventStartSample(e.start, fs) +
           static_cast<std::size_t>(std::llround(e.duration / 1000.0 * fs));
}

std::size_t transientSpanEndSample(std::size_t startSample, int32_t fs) {
    return startSample + static_cast<std::size_t>(kTransientSpanMs) * static_cast<std::size_t>(fs) / 1000;
}

}  // namespace qvx_clip
