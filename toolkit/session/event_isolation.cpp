#include "toolkit/session/event_isolation.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "clip/clip_samples.h"
#include "sim/metrics/envelope.h"
#include "sim/metrics/perception.h"

namespace qvx_toolkit {

namespace {

std::mutex &renderMutex() {
    static std::mutex m;
    return m;
}

OwnResponse isolate(const Clip &clip, std::size_t index, const DevPara &profile,
                    const LmpPara &motor, const RenderResult &full, const qvx_sim::Trace &trace,
                    qvx_sim::SimulationOptions options) {
    Clip without = clip;  // same length and rate: the library's processing rate stays
    without.events.erase(without.events.begin() + static_cast<std::ptrdiff_t>(index));
    std::vector<float> other(full.samples.size(), 0.0f);
    if (!without.events.empty()) other = renderClipLocked(without, profile, motor).samples;
    other.resize(full.samples.size(), 0.0f);

    const std::vector<float> &drive = full.samples;
    std::size_t first = 0;
    while (first < drive.size() && drive[first] == other[first]) ++first;
    OwnResponse own;
    own.from = first;
    if (first == drive.size()) return own;  // the event adds nothing
    std::size_t last = drive.size() - 1;
    while (drive[last] == other[last]) --last;
    own.driveLast = last;
    // The state at a sample already leans toward the next drive sample (the
    // drive is interpolated between samples): the runs start one sample
    // before the first that differs, where both states are still the same.
    if (first > 0) --first;
    own.from = first;

    // Both runs start from the full run's state there: up to there the
    // drives, and so the motions, are the same. Past the span both hold 0 V
    // while the difference rings out; what both drives still share there
    // would move both runs alike.
    options.settle = true;
    options.initialDisplacementMm = trace.displacementMm[first];
    options.initialVelocityMPerS = trace.velocityMPerS[first];
    const auto span = [&](const std::vector<float> &d) {
        return std::vector<float>(d.begin() + static_cast<std::ptrdiff_t>(first),
                                  d.begin() + static_cast<std::ptrdiff_t>(last + 1));
    };
    const qvx_sim::Trace with = qvx_sim::simulateDrive(span(drive), trace.rate, motor, options);
    own.accelerationG = with.deviceAccelerationG;
    // A mass at rest under no drive stays exactly at rest: without the event
    // the span would be silence, and the second run is not needed.
    const bool otherSilent = std::all_of(other.begin() + static_cast<std::ptrdiff_t>(first),
                                         other.begin() + static_cast<std::ptrdiff_t>(last + 1),
                                         [](float v) { return v == 0.0f; });
    if (otherSilent && options.initialDisplacementMm == 0.0 && options.initialVelocityMPerS == 0.0) {
        return own;
    }
    const qvx_sim::Trace rest = qvx_sim::simulateDrive(span(other), trace.rate, motor, options);
    for (std::size_t n = 0; n < with.size(); ++n)
        own.accelerationG[n] -= rest.deviceAccelerationG[n];
    return own;
}

}  // namespace

RenderResult renderClipLocked(const Clip &clip, const DevPara &profile, const LmpPara &motor) {
    std::lock_guard<std::mutex> lock(renderMutex());
    return renderClip(clip, profile, motor, false);
}

std::vector<OwnResponse> isolateEvents(const Clip &clip, const DevPara &profile,
                                       const LmpPara &motor, const RenderResult &full,
                                       const qvx_sim::Trace &trace,
                                       const qvx_sim::SimulationOptions &options, int count) {
    std::vector<OwnResponse> result;
    for (int i = 0; i < count; ++i) {
        result.push_back(
            isolate(clip, static_cast<std::size_t>(i), profile, motor, full, trace, options));
    }
    return result;
}

std::vector<OwnEvent> measureOwnEvents(const Clip &clip, const DevPara &profile,
                                       const LmpPara &motor, const RenderResult &full,
                                       const qvx_sim::Trace &trace,
                                       const qvx_sim::SimulationOptions &options) {
    const int count = full.walk.fixedWave ? 0 : full.walk.eventsRendered;
    const std::vector<std::size_t> startSamples =
        qvx_clip::eventStartSamples(clip, static_cast<std::size_t>(std::max(count, 0)));
    std::vector<OwnEvent> result;
    for (OwnResponse &o : isolateEvents(clip, profile, motor, full, trace, options, count)) {
        const std::size_t at = result.size();
        const ClipEvent &e = clip.events[at];
        OwnEvent ev;
        ev.startSample = startSamples[at];
        const std::size_t start = ev.startSample, end = o.from + o.accelerationG.size();
        std::size_t intended = end;
        if (isContinuousType(e.type)) {
            intended = qvx_clip::continuousEndSample(e, clip.fs);
        } else if (!o.accelerationG.empty()) {
            // A later event that the removal rescales changes samples past
            // the transient's own span: its drive ends within the span.
            intended = std::min(o.driveLast + 1, qvx_clip::transientSpanEndSample(start, clip.fs));
        }
        const std::size_t origin = std::max(start, o.from);
        intended = std::max(intended, origin);
        ev.envelope = qvx_sim::hilbertEnvelope(o.accelerationG);
        qvx_sim::EventMetrics &m = ev.metrics;
        m.startS = start / trace.rate;
        m.driveEndS = (o.accelerationG.empty() ? start : o.driveLast) / trace.rate;
        m.intendedEndS = intended / trace.rate;
        m.endS = std::max(end, start) / trace.rate;
        m.figures = qvx_sim::measureResponse(o.accelerationG, ev.envelope, trace.rate,
                                             origin - o.from, intended - o.from);
        m.figures.onsetS += (static_cast<double>(origin) - start) / trace.rate;
        if (std::isnan(m.figures.sensationLevelDb) && m.figures.peakG > 0.0) {
            // Too few cycles to count: the motor's resonance stands in.
            m.figures.sensationLevelDb = qvx_sim::sensationLevelDb(m.figures.peakG, motor.F0);
        }
        m.peakDeviceAccelerationG = m.figures.peakG;
        if (!ev.envelope.empty()) {
            const std::vector<double> fromOrigin(ev.envelope.begin() + static_cast<std::ptrdiff_t>(origin - o.from),
                                                 ev.envelope.end());
            m.envelope = qvx_sim::measureEnvelope(fromOrigin, trace.rate, intended - origin);
        }
        ev.response = std::move(o);
        result.push_back(std::move(ev));
    }
    return result;
}

}  // namespace qvx_toolkit
