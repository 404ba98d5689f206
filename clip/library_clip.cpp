#include "clip/library_clip.h"

#include <utility>

namespace qvx_clip {

namespace {

void fillSlots(const std::vector<Curve> &curves, std::vector<int32_t> &times,
               std::vector<int32_t> &values) {
    times.assign(curves.size() * kCurveSlots, 0);
    values.assign(curves.size() * kCurveSlots, 0);
    for (std::size_t c = 0; c < curves.size(); ++c) {
        for (std::size_t k = 0; k < curves[c].size() && k < kCurveSlots; ++k) {
            times[c * kCurveSlots + k] = curves[c][k].time;
            values[c * kCurveSlots + k] = curves[c][k].value;
        }
    }
}

int32_t *dataOrNull(std::vector<int32_t> &v) { return v.empty() ? nullptr : v.data(); }

// Aims the record at the vectors and counts what they hold.
void point(LibraryClip &r) {
    r.para.events = dataOrNull(r.events);
    r.para.intsyCurveTime = dataOrNull(r.intensityTimes);
    r.para.intsyCurveValue = dataOrNull(r.intensityValues);
    r.para.sharpCurveTime = dataOrNull(r.sharpnessTimes);
    r.para.sharpCurveValue = dataOrNull(r.sharpnessValues);
    r.para.eventNum = static_cast<int32_t>(r.events.size() / QVX_EVENT_WORDS);
    r.para.intsyCurveNum = static_cast<int32_t>(r.intensityTimes.size() / kCurveSlots);
    r.para.sharpCurveNum = static_cast<int32_t>(r.sharpnessTimes.size() / kCurveSlots);
}

}  // namespace

LibraryClip::LibraryClip(LibraryClip &&other) noexcept
    : events(std::move(other.events)),
      intensityTimes(std::move(other.intensityTimes)),
      intensityValues(std::move(other.intensityValues)),
      sharpnessTimes(std::move(other.sharpnessTimes)),
      sharpnessValues(std::move(other.sharpnessValues)),
      para(other.para) {
    point(*this);
    other.para = HapSlicePara{};
}

LibraryClip &LibraryClip::operator=(LibraryClip &&other) noexcept {
    if (this == &other) return *this;
    events = std::move(other.events);
    intensityTimes = std::move(other.intensityTimes);
    intensityValues = std::move(other.intensityValues);
    sharpnessTimes = std::move(other.sharpnessTimes);
    sharpnessValues = std::move(other.sharpnessValues);
    para = other.para;
    point(*this);
    other.para = HapSlicePara{};
    return *this;
}

LibraryClip toLibraryClip(const Clip &clip) {
    LibraryClip r;
    r.events.reserve(clip.events.size() * QVX_EVENT_WORDS);
    for (const ClipEvent &e : clip.events) {
        const int32_t words[QVX_EVENT_WORDS] = {e.start, e.type, e.duration, e.intensity,
                                                e.sharpness};
        r.events.insert(r.events.end(), words, words + QVX_EVENT_WORDS);
    }
    fillSlots(clip.intensityCurves, r.intensityTimes, r.intensityValues);
    fillSlots(clip.sharpnessCurves, r.sharpnessTimes, r.sharpnessValues);
    r.para.totalTime = clip.totalTime;
    r.para.fs = clip.fs;
    point(r);
    return r;
}

LibraryClip libraryClipOfWords(std::vector<int32_t> events, std::vector<int32_t> intensityTimes,
                               std::vector<int32_t> intensityValues,
                               std::vector<int32_t> sharpnessTimes,
                               std::vector<int32_t> sharpnessValues, int32_t totalTime,
                               int32_t fs) {
    LibraryClip r;
    r.events = std::move(events);
    r.intensityTimes = std::move(intensityTimes);
    r.intensityValues = std::move(intensityValues);
    r.sharpnessTimes = std::move(sharpnessTimes);
    r.sharpnessValues = std::move(sharpnessValues);
    r.para.totalTime = totalTime;
    r.para.fs = fs;
    point(r);
    return r;
}

}  // namespace qvx_clip
