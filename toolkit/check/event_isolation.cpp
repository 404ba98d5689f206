#include "check/event_isolation.h"

#include <algorithm>
#include <mutex>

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

    // Both runs start from the full run's state at the first differing
    // sample: up to there the drives, and so the motions, are the same. Past
    // the span both hold 0 V while the difference rings out; what both
    // drives still share there would move both runs alike.
    options.settle = true;
    options.initialDisplacementMm = trace.displacementMm[first];
    options.initialVelocityMPerS = trace.velocityMPerS[first];
    const auto span = [&](const std::vector<float> &d) {
        return std::vector<float>(d.begin() + static_cast<std::ptrdiff_t>(first),
                                  d.begin() + static_cast<std::ptrdiff_t>(last + 1));
    };
    const qvx_sim::Trace with = qvx_sim::simulateDrive(span(drive), trace.rate, motor, options);
    const qvx_sim::Trace rest = qvx_sim::simulateDrive(span(other), trace.rate, motor, options);
    own.accelerationG.resize(with.size());
    for (std::size_t n = 0; n < with.size(); ++n)
        own.accelerationG[n] = with.deviceAccelerationG[n] - rest.deviceAccelerationG[n];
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

}  // namespace qvx_toolkit
