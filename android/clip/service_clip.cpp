#include "android/clip/service_clip.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace qvx_android {

namespace {

// Every curve fills its 64 slots; the zeros after its last point end it,
// since they do not rise above that point's time.
void fillSlots(const std::vector<Curve> &curves, std::vector<int32_t> &times,
               std::vector<int32_t> &values) {
    times.assign(curves.size() * QVX_CURVE_SLOTS, 0);
    values.assign(curves.size() * QVX_CURVE_SLOTS, 0);
    for (std::size_t c = 0; c < curves.size(); ++c) {
        for (std::size_t k = 0; k < curves[c].size() && k < QVX_CURVE_SLOTS; ++k) {
            times[c * QVX_CURVE_SLOTS + k] = curves[c][k].timeMs;
            values[c * QVX_CURVE_SLOTS + k] = curves[c][k].valuePercent;
        }
    }
}

}  // namespace

void LibraryClip::point() {
    para.events = events.empty() ? nullptr : events.data();
    para.intsyCurveTime = intensityTimes.empty() ? nullptr : intensityTimes.data();
    para.intsyCurveValue = intensityValues.empty() ? nullptr : intensityValues.data();
    para.sharpCurveTime = sharpnessTimes.empty() ? nullptr : sharpnessTimes.data();
    para.sharpCurveValue = sharpnessValues.empty() ? nullptr : sharpnessValues.data();
}

LibraryClip::LibraryClip(LibraryClip &&other) noexcept
    : events(std::move(other.events)),
      intensityTimes(std::move(other.intensityTimes)),
      intensityValues(std::move(other.intensityValues)),
      sharpnessTimes(std::move(other.sharpnessTimes)),
      sharpnessValues(std::move(other.sharpnessValues)),
      para(other.para) {
    point();
}

LibraryClip &LibraryClip::operator=(LibraryClip &&other) noexcept {
    events = std::move(other.events);
    intensityTimes = std::move(other.intensityTimes);
    intensityValues = std::move(other.intensityValues);
    sharpnessTimes = std::move(other.sharpnessTimes);
    sharpnessValues = std::move(other.sharpnessValues);
    para = other.para;
    point();
    return *this;
}

LibraryClip toLibraryClip(const Clip &clip) {
    LibraryClip r;
    for (const ClipEvent &e : clip.events) {
        r.events.insert(r.events.end(), {e.startMs, e.continuous ? 1 : 0, e.durationMs,
                                         e.intensityPercent, e.sharpnessPercent, 0, 0, 0, 0});
    }
    fillSlots(clip.intensityCurves, r.intensityTimes, r.intensityValues);
    fillSlots(clip.sharpnessCurves, r.sharpnessTimes, r.sharpnessValues);
    r.para.eventNum = static_cast<int32_t>(clip.events.size());
    r.para.intsyCurveNum = static_cast<int32_t>(clip.intensityCurves.size());
    r.para.sharpCurveNum = static_cast<int32_t>(clip.sharpnessCurves.size());
    r.para.totalTime = clip.totalTimeMs;
    r.para.fs = clip.rate;
    r.point();
    return r;
}

std::size_t outputSamples(const Clip &clip) {
    // These clips never take the fixed-wave path: the length is the clip's.
    return static_cast<std::size_t>(Vib_MoveX_ClipLength(clip.totalTimeMs, clip.rate));
}

std::vector<Curve> splitCurve(const Curve &curve) {
    std::vector<Curve> pieces;
    if (curve.size() < 2) return pieces;
    std::size_t from = 0;
    for (;;) {
        const std::size_t to = std::min(curve.size(), from + QVX_CURVE_SLOTS);
        pieces.emplace_back(curve.begin() + static_cast<std::ptrdiff_t>(from),
                            curve.begin() + static_cast<std::ptrdiff_t>(to));
        if (to == curve.size()) break;
        from = to - 2;
    }
    return pieces;
}

}  // namespace qvx_android
