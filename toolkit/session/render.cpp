#include "toolkit/session/render.h"

#include <quorvantelix.h>

#include <cstring>

#include "toolkit/log/log_capture.h"

namespace qvx_toolkit {

RenderResult renderClip(const Clip &clip, const DevPara &profile, const LmpPara &motor,
                        bool echoLog) {
    std::vector<int32_t> events;
    events.reserve(clip.events.size() * 9);
    for (const auto &e : clip.events) {
        const int32_t words[9] = {e.start, e.type, e.duration, e.intensity, e.sharpness, 0,
                                  0,       0,      0};
        events.insert(events.end(), words, words + 9);
    }
    // Every curve fills its 64 slots; the zeros after the last point end it,
    // since they do not rise above that point's time.
    auto slots = [](const std::vector<Curve> &curves, std::vector<int32_t> &times,
                    std::vector<int32_t> &values) {
        times.assign(curves.size() * kCurveSlots, 0);
        values.assign(curves.size() * kCurveSlots, 0);
        for (std::size_t c = 0; c < curves.size(); ++c) {
            for (std::size_t k = 0; k < curves[c].size() && k < kCurveSlots; ++k) {
                times[c * kCurveSlots + k] = curves[c][k].time;
                values[c * kCurveSlots + k] = curves[c][k].value;
            }
        }
    };
    std::vector<int32_t> iTime, iValue, sTime, sValue;
    slots(clip.intensityCurves, iTime, iValue);
    slots(clip.sharpnessCurves, sTime, sValue);

    HapSlicePara slice;
    std::memset(&slice, 0, sizeof slice);
    slice.events = events.empty() ? nullptr : events.data();
    slice.eventNum = static_cast<int32_t>(clip.events.size());
    slice.intsyCurveNum = static_cast<int32_t>(clip.intensityCurves.size());
    slice.sharpCurveNum = static_cast<int32_t>(clip.sharpnessCurves.size());
    slice.intsyCurveTime = iTime.empty() ? nullptr : iTime.data();
    slice.intsyCurveValue = iValue.empty() ? nullptr : iValue.data();
    slice.sharpCurveTime = sTime.empty() ? nullptr : sTime.data();
    slice.sharpCurveValue = sValue.empty() ? nullptr : sValue.data();
    slice.totalTime = clip.totalTime;
    slice.fs = clip.fs;

    const int64_t count = outputSampleCount(clip);
    RenderResult r;
    // Zero-filled: the renderer adds every event into what it finds.
    r.samples.assign(static_cast<std::size_t>(count > 0 ? count : 0), 0.0f);
    logCaptureBegin(echoLog);
    const qvx::CallOutcome outcome = qvx::RenderClip(&slice, &profile, &motor, r.samples.data());
    r.log = logCaptureEnd();
    r.walk = reportWalk(outcome, r.log);
    return r;
}

}  // namespace qvx_toolkit
