// A clip record built in code, for every host of the library that is not a
// device: the tests, the identity corpus and the benchmarks. Header-only so
// each of them takes it without linking anything of the others.
#ifndef QVX_TESTS_SUPPORT_CLIP_BUILDER_H
#define QVX_TESTS_SUPPORT_CLIP_BUILDER_H

#include <quorvantelix.h>

#include <utility>
#include <vector>

namespace qvxtest {

using Points = std::vector<std::pair<int32_t, int32_t>>;  // (ms, percent)

struct Clip {
    std::vector<int32_t> events;  // 9 raw words per event
    std::vector<int32_t> intsyTime, intsyValue, sharpTime, sharpValue;
    int32_t totalTime = 1000;
    int32_t fs = 24000;
    // Overrides the count taken from the events (for calls the library refuses).
    bool forceEventNum = false;
    int32_t eventNum = 0;

    Clip &Event(int32_t startMs, int32_t type, int32_t durationMs, int32_t intensity,
                int32_t sharpness) {
        events.insert(events.end(), {startMs, type, durationMs, intensity, sharpness, 0, 0, 0, 0});
        return *this;
    }
    Clip &Transient(int32_t startMs, int32_t durationMs, int32_t intensity, int32_t sharpness) {
        return Event(startMs, 0, durationMs, intensity, sharpness);
    }
    Clip &Continuous(int32_t startMs, int32_t durationMs, int32_t intensity, int32_t sharpness) {
        return Event(startMs, 1, durationMs, intensity, sharpness);
    }
    // Up to 64 points; the unused slots stay zero, which ends the curve.
    Clip &IntensityCurve(const Points &points) { return AddCurve(points, intsyTime, intsyValue); }
    Clip &SharpnessCurve(const Points &points) { return AddCurve(points, sharpTime, sharpValue); }

    // The record pointing into this clip's vectors.
    HapSlicePara Para() const {
        HapSlicePara p{};
        p.events = const_cast<int32_t *>(events.data());
        p.eventNum = forceEventNum ? eventNum : static_cast<int32_t>(events.size() / 9);
        p.intsyCurveNum = static_cast<int32_t>(intsyTime.size() / QVX_CURVE_SLOTS);
        p.sharpCurveNum = static_cast<int32_t>(sharpTime.size() / QVX_CURVE_SLOTS);
        p.intsyCurveTime = const_cast<int32_t *>(intsyTime.data());
        p.intsyCurveValue = const_cast<int32_t *>(intsyValue.data());
        p.sharpCurveTime = const_cast<int32_t *>(sharpTime.data());
        p.sharpCurveValue = const_cast<int32_t *>(sharpValue.data());
        p.totalTime = totalTime;
        p.fs = fs;
        return p;
    }

  private:
    Clip &AddCurve(const Points &points, std::vector<int32_t> &times,
                   std::vector<int32_t> &values) {
        const size_t base = times.size();
        times.resize(base + QVX_CURVE_SLOTS, 0);
        values.resize(base + QVX_CURVE_SLOTS, 0);
        for (size_t k = 0; k < points.size() && k < QVX_CURVE_SLOTS; ++k) {
            times[base + k] = points[k].first;
            values[base + k] = points[k].second;
        }
        return *this;
    }
};

}  // namespace qvxtest

#endif
