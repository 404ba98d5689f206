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

// The samples of an event's own span: from its start, a continuous event's
// duration, a transient's span.
std::pair<std::size_t, std::size_t> ownSpan(const ClipEvent &e, std::size_t start, int32_t rate) {
    return {start, isContinuousType(e.type) ? qvx_clip::continuousEndSample(e, rate)
                                            : qvx_clip::transientSpanEndSample(start, rate)};
}

double energyOver(const std::vector<float> &d, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t n = from; n < to; ++n) sum += double{d[n]} * d[n];
    return sum;
}

// The samples of the run of the event's own drive from `first` to `last`,
// ring-down included.
std::size_t ownLength(std::size_t first, std::size_t last, const qvx_sim::Trace &trace,
                      const LmpPara &motor, const qvx_sim::SimulationOptions &options) {
    return qvx_sim::traceLength(last - first + 1, trace.rate, motor, options);
}

// Whether the full run from `first` on, at rest there (to the trace's single
// precision, as the own run would start), is the run of the event's own
// drive: that drive is the full one up to `last`, the full drive is silent
// after it (the own run holds 0 V there), and the full trace, on the same
// device, reaches as far as the own run's ring-down. A run from a state
// reproduces the run it was taken from, step for step, so the event's
// contribution is then the full trace's, with no run of its own.
bool fullRunIsOwn(const std::vector<float> &drive, const std::vector<float> &ownDrive,
                  std::size_t first, std::size_t last, const qvx_sim::Trace &trace,
                  const LmpPara &motor, const qvx_sim::SimulationOptions &options) {
    const auto at = [](const std::vector<float> &d, std::size_t n) {
        return d.begin() + static_cast<std::ptrdiff_t>(n);
    };
    return trace.deviceMassKg == options.deviceMassKg && trace.driveSamples == drive.size() &&
           first + ownLength(first, last, trace, motor, options) <= trace.size() &&
           (&ownDrive == &drive ||
            std::equal(at(drive, first), at(drive, last + 1), at(ownDrive, first))) &&
           std::all_of(at(drive, last + 1), drive.end(), [](float v) { return v == 0.0f; });
}

double peakDisplacement(const qvx_sim::Trace &trace, std::size_t from, std::size_t count) {
    double peak = 0;
    for (std::size_t n = from; n < from + count; ++n)
        peak = std::max(peak, std::fabs(double{trace.displacementMm[n]}));
    return peak;
}

OwnResponse isolate(const Clip &clip, std::size_t index, const DevPara &profile,
                    const LmpPara &motor, const RenderResult &full, const qvx_sim::Trace &trace,
                    qvx_sim::SimulationOptions options, std::pair<std::size_t, std::size_t> span) {
    Clip without = clip;  // same length and rate: the library's processing rate stays
    without.events.erase(without.events.begin() + static_cast<std::ptrdiff_t>(index));
    std::vector<float> other = without.events.empty()
                                   ? std::vector<float>(full.samples.size(), 0.0f)
                                   : renderSamplesUnder(renderMutex(), without, profile, motor);
    other.resize(full.samples.size(), 0.0f);

    const std::vector<float> &drive = full.samples;
    std::size_t first = 0;
    while (first < drive.size() && drive[first] == other[first]) ++first;
    OwnResponse own;
    own.from = first;
    if (first == drive.size()) return own;  // the event adds nothing
    std::size_t last = drive.size() - 1;
    while (drive[last] == other[last]) --last;
    // Changes outside the event's own span are what it does to the others:
    // measured as the drive's energy ratio there, then left out of its own
    // response.
    const std::size_t spanFrom = std::min(span.first, drive.size());
    const std::size_t spanTo = std::min(span.second, drive.size());
    std::vector<float> mixed;
    if (first < spanFrom || last >= spanTo) {
        own.othersFrom = first < spanFrom ? first : spanTo;
        own.othersTo = last >= spanTo ? last + 1 : spanFrom;
        double with = 0, without = 0;
        for (auto [a, b] : {std::pair{first, std::min(spanFrom, last + 1)},
                            std::pair{std::max(spanTo, first), last + 1}}) {
            if (a >= b) continue;
            with += energyOver(drive, a, b);
            without += energyOver(other, a, b);
        }
        own.othersChangeDb = with > 0.0 && without > 0.0 ? 10.0 * std::log10(with / without) : 0.0;
        // Inside the span the others are scaled alike: the event's own drive
        // there is the full drive less the others at that scale.
        const double scale = with > 0.0 && without > 0.0 ? std::sqrt(with / without) : 1.0;
        mixed = other;
        for (std::size_t n = spanFrom; n < spanTo; ++n)
            mixed[n] = static_cast<float>(drive[n] + (1.0 - scale) * other[n]);
        first = spanFrom;
        while (first < spanTo && mixed[first] == other[first]) ++first;
        if (first == spanTo) {
            own.from = spanFrom;
            return own;  // nothing of its own: only what it does to others
        }
        last = spanTo - 1;
        while (mixed[last] == other[last]) --last;
    }
    const std::vector<float> &ownDrive = mixed.empty() ? drive : mixed;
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
    options.motionOnly = true;
    options.initialDisplacementMm = trace.displacementMm[first];
    options.initialVelocityMPerS = trace.velocityMPerS[first];
    const auto cut = [&](const std::vector<float> &d) {
        return std::vector<float>(d.begin() + static_cast<std::ptrdiff_t>(first),
                                  d.begin() + static_cast<std::ptrdiff_t>(last + 1));
    };
    // A mass at rest under no drive stays exactly at rest: without the event
    // the span would be silence, and the run without it is not needed.
    const bool otherSilent = std::all_of(other.begin() + static_cast<std::ptrdiff_t>(first),
                                         other.begin() + static_cast<std::ptrdiff_t>(last + 1),
                                         [](float v) { return v == 0.0f; });
    const bool fromRest = options.initialDisplacementMm == 0.0 && options.initialVelocityMPerS == 0.0;
    if (otherSilent && fromRest && fullRunIsOwn(drive, ownDrive, first, last, trace, motor, options)) {
        const std::size_t length = ownLength(first, last, trace, motor, options);
        const auto from = trace.deviceAccelerationG.begin() + static_cast<std::ptrdiff_t>(first);
        own.accelerationG.assign(from, from + static_cast<std::ptrdiff_t>(length));
        own.peakDisplacementMm = peakDisplacement(trace, first, length);
        return own;
    }
    const qvx_sim::Trace with = qvx_sim::simulateDrive(cut(ownDrive), trace.rate, motor, options);
    own.accelerationG = with.deviceAccelerationG;
    const auto peakOf = [&](const qvx_sim::Trace *rest) {
        double peak = 0;
        for (std::size_t n = 0; n < with.size(); ++n) {
            const double x = double{with.displacementMm[n]} - (rest ? double{rest->displacementMm[n]} : 0.0);
            peak = std::max(peak, std::fabs(x));
        }
        return peak;
    };
    if (otherSilent && fromRest) {
        own.peakDisplacementMm = peakOf(nullptr);
        return own;
    }
    const qvx_sim::Trace rest = qvx_sim::simulateDrive(cut(other), trace.rate, motor, options);
    for (std::size_t n = 0; n < with.size(); ++n)
        own.accelerationG[n] -= rest.deviceAccelerationG[n];
    own.peakDisplacementMm = peakOf(&rest);
    return own;
}

}  // namespace

RenderResult renderClipLocked(const Clip &clip, const DevPara &profile, const LmpPara &motor) {
    return renderClipUnder(renderMutex(), clip, profile, motor, false);
}

std::vector<OwnResponse> isolateEvents(const Clip &clip, const DevPara &profile,
                                       const LmpPara &motor, const RenderResult &full,
                                       const qvx_sim::Trace &trace,
                                       const qvx_sim::SimulationOptions &options, int count) {
    const std::vector<std::size_t> startSamples =
        qvx_clip::eventStartSamples(clip, static_cast<std::size_t>(std::max(count, 0)));
    std::vector<OwnResponse> result;
    for (int i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        result.push_back(isolate(clip, at, profile, motor, full, trace, options,
                                 ownSpan(clip.events[at], startSamples[at], clip.fs)));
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
            // Its own drive ends within its span (isolate keeps apart what
            // it does to the events it overlaps).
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
            // From the event's origin on, in place: no copy of a whole
            // event's envelope (15 MB on 40 s at 48 kHz).
            const std::size_t skip = origin - o.from;
            m.envelope = qvx_sim::measureEnvelope(ev.envelope.data() + skip, ev.envelope.size() - skip,
                                                  trace.rate, intended - origin);
        }
        ev.response = std::move(o);
        result.push_back(std::move(ev));
    }
    return result;
}

}  // namespace qvx_toolkit
