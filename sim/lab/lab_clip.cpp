/*
 * Flattens a clip built in code into the record that Vib_MoveX_Algo reads, and returns the drive
 * that call writes. The output buffer is sized by outputLength from the same total time and rate
 * that go into the record. The event positions are worked out separately from the clip, in the
 * order of its events, with the intended ends built on the start samples. Rendering does not call
 * requireRunnable, so a caller that wants bad input reported as an exception must call it first.
 */
#include "sim/lab/lab_clip.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "sim/metrics/event_metrics.h"
#include "sim/model/actuator_model.h"

namespace qvx_sim {

namespace {

// Every curve fills its 64 slots; the zeros after its last point end it,
// since they do not rise above that point's time.
void fillSlots(const std::vector<std::vector<LabCurvePoint>> &curves, std::vector<int32_t> &times,
               std::vector<int32_t> &values) {
    times.assign(curves.size() * QVX_CURVE_SLOTS, 0);
    values.assign(curves.size() * QVX_CURVE_SLOTS, 0);
    for (std::size_t c = 0; c < curves.size(); ++c) {
        // Curve c owns the slots from c * QVX_CURVE_SLOTS on, so with 64 slots point 3 of curve 1
        // lands at index 67. Points beyond the last slot are dropped, which keeps a long curve out
        // of its neighbour's slots.
        for (std::size_t k = 0; k < curves[c].size() && k < QVX_CURVE_SLOTS; ++k) {
            times[c * QVX_CURVE_SLOTS + k] = curves[c][k].timeMs;
            values[c * QVX_CURVE_SLOTS + k] = curves[c][k].valuePercent;
        }
    }
}

}  // namespace

void requireRunnable(const LmpPara &motor, int32_t rate, double deviceMassKg) {
    const std::string problem = motorModelProblem(motor);
    if (!problem.empty()) throw std::invalid_argument("motor record: " + problem);
    if (rate <= 0) {
        throw std::invalid_argument("output rate " + std::to_string(rate) +
                                    " Hz: must be positive");
    }
    // The negated comparison also rejects NaN, which a plain <= 0 test would let through; infinity
    // needs the second test.
    if (!(deviceMassKg > 0.0) || !std::isfinite(deviceMassKg)) {
        char grams[32];
        std::snprintf(grams, sizeof grams, "%.9g", deviceMassKg * 1000.0);
        throw std::invalid_argument(std::string("device mass ") + grams +
                                    " g: must be a positive number");
    }
}

std::size_t outputLength(const LabClip &clip) {
    // A lab clip has no fixed-wave event: the clip length is what the call writes.
    return static_cast<std::size_t>(Vib_MoveX_ClipLength(clip.totalTimeMs, clip.rate));
}

std::vector<float> renderThroughLibrary(const LabClip &clip, const DevPara &profile,
                                        const LmpPara &motor) {
    std::vector<int32_t> events;
    for (const LabEvent &e : clip.events) {
        // Each event takes nine integers, the last four zero here, while eventNum below counts
        // events and not integers.
        events.insert(events.end(), {e.startMs, e.continuous ? 1 : 0, e.durationMs,
                                     e.intensityPercent, e.sharpnessPercent, 0, 0, 0, 0});
    }
    std::vector<int32_t> iTime, iValue, sTime, sValue;
    fillSlots(clip.intensityCurves, iTime, iValue);
    fillSlots(clip.sharpnessCurves, sTime, sValue);

    // The record only borrows the local vectors' storage, so they must stay alive and unresized
    // until the call returns.
    HapSlicePara slice{};
    slice.events = events.empty() ? nullptr : events.data();
    slice.eventNum = static_cast<int32_t>(clip.events.size());
    slice.intsyCurveNum = static_cast<int32_t>(clip.intensityCurves.size());
    slice.sharpCurveNum = static_cast<int32_t>(clip.sharpnessCurves.size());
    slice.intsyCurveTime = iTime.empty() ? nullptr : iTime.data();
    slice.intsyCurveValue = iValue.empty() ? nullptr : iValue.data();
    slice.sharpCurveTime = sTime.empty() ? nullptr : sTime.data();
    slice.sharpCurveValue = sValue.empty() ? nullptr : sValue.data();
    slice.totalTime = clip.totalTimeMs;
    slice.fs = clip.rate;

    std::vector<float> out(outputLength(clip), 0.0f);  // the library adds into what it finds
    Vib_MoveX_Algo(&slice, &profile, &motor, out.data());
    return out;
}

std::vector<std::size_t> eventStartSamples(const LabClip &clip) {
    // The library's start sample: the start in seconds (single precision)
    // times the output rate, truncated.
    std::vector<std::size_t> starts;
    for (const LabEvent &e : clip.events) {
        const float seconds = static_cast<float>(e.startMs) / 1000.0f;
        const float sample = seconds * static_cast<float>(clip.rate);
        // A start at or before zero gives sample 0, which also keeps negative values out of the
        // unsigned conversion.
        starts.push_back(sample > 0.0f ? static_cast<std::size_t>(sample) : 0);
    }
    return starts;
}

std::vector<std::size_t> eventIntendedEndSamples(const LabClip &clip) {
    const std::vector<std::size_t> starts = eventStartSamples(clip);
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < clip.events.size(); ++i) {
        const LabEvent &e = clip.events[i];
        // The duration is rounded to nearest, unlike the truncated start: 9 ms at 44100 Hz is
        // 396.9 samples and adds 397.
        ends.push_back(e.continuous ? starts[i] + static_cast<std::size_t>(std::llround(
                                                      e.durationMs / 1000.0 * clip.rate))
                                    : kNoIntendedEnd);
    }
    return ends;
}

}  // namespace qvx_sim
