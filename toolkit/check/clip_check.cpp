#include "toolkit/check/clip_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "toolkit/session/event_isolation.h"
#include "toolkit/clip/input_error.h"
#include "toolkit/session/clip_simulation.h"
#include "sim/simulation.h"

namespace qvx_toolkit {

namespace {

constexpr double kTransientSpanS = qvx_clip::kTransientSpanMs / 1000.0;

std::string format(const char *pattern, double a, double b = 0, double c = 0) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

// The output the clip asks of event `e` at clip time `t` ms, 0..1 of full:
// the square of its intensity, as the project clip means it (an intensity
// curve's factor applies to continuous events, the last curve in order that
// holds `t` strictly inside deciding, as in the library).
double requestedAt(const Clip &clip, const ClipEvent &e, double t) {
    double level = e.intensity / 100.0;
    if (isContinuousType(e.type)) {
        for (const Curve &c : clip.intensityCurves) {
            if (c.size() < 2 || !(c.front().time < t && t < c.back().time)) continue;
            auto above = std::upper_bound(c.begin(), c.end(), t, [](double x, const CurvePoint &p) {
                return x < p.time;
            });
            const CurvePoint &p1 = *above, &p0 = *(above - 1);
            const double v = p0.value + (p1.value - p0.value) * (t - p0.time) / (p1.time - p0.time);
            level = e.intensity / 100.0 * v / 100.0;
        }
    }
    return std::min(1.0, level * level);
}

double requestedLevel(const Clip &clip, const ClipEvent &e) {
    if (!isContinuousType(e.type)) return requestedAt(clip, e, e.start);
    double level = 0;
    for (int32_t t = e.start; t < e.start + std::max(e.duration, 1); ++t)
        level = std::max(level, requestedAt(clip, e, t + 0.5));
    return level;
}

double correlation(const std::vector<double> &x, const std::vector<double> &y) {
    const double n = static_cast<double>(x.size());
    double mx = 0, my = 0;
    for (std::size_t k = 0; k < x.size(); ++k) mx += x[k], my += y[k];
    mx /= n, my /= n;
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t k = 0; k < x.size(); ++k) {
        sxy += (x[k] - mx) * (y[k] - my);
        sxx += (x[k] - mx) * (x[k] - mx);
        syy += (y[k] - my) * (y[k] - my);
    }
    if (!(sxx > 0.0) || !(syy > 0.0)) return std::numeric_limits<double>::quiet_NaN();
    return sxy / std::sqrt(sxx * syy);
}

// The requested envelope against the event's own simulated envelope, one
// point per millisecond over the event's duration. A request that does not
// vary there has no shape to lose (not a number): its only edges are the
// library's own fades, which the rule is not about.
double shapeCorrelation(const Clip &clip, const ClipEvent &e, const OwnResponse &own,
                        const std::vector<double> &envelope, double rate) {
    std::vector<double> requested, simulated;
    for (int32_t k = 0; k < e.duration; ++k) {
        const double t = e.start + k + 0.5;
        requested.push_back(requestedAt(clip, e, t));
        const double sample = std::floor(t / 1000.0 * rate) - static_cast<double>(own.from);
        simulated.push_back(sample >= 0 && sample < static_cast<double>(envelope.size())
                                ? envelope[static_cast<std::size_t>(sample)]
                                : 0.0);
    }
    const auto [low, high] = std::minmax_element(requested.begin(), requested.end());
    // Percent steps are 0.0001 at the finest (1 % of 1 %): anything less is rounding.
    if (requested.empty() || *high - *low < 1e-6) return std::numeric_limits<double>::quiet_NaN();
    return correlation(requested, simulated);
}

void addPictures(ClipCheck &c, const Clip &clip, const qvx_sim::Trace &trace) {
    c.requestedPerMs.assign(static_cast<std::size_t>(std::max(clip.totalTime, 0)), 0.0f);
    for (int i = 0; i < c.eventsRendered; ++i) {
        const ClipEvent &e = clip.events[static_cast<std::size_t>(i)];
        // A transient is drawn as the few milliseconds its wave lasts.
        const int32_t length = isContinuousType(e.type) ? e.duration : 5;
        for (int32_t t = e.start; t < e.start + length && t < clip.totalTime; ++t) {
            float &r = c.requestedPerMs[static_cast<std::size_t>(t)];
            r = std::max(r, static_cast<float>(requestedAt(clip, e, t + 0.5)));
        }
    }
    // For the picture, the largest |acceleration| within the slowest carrier
    // period around each millisecond: an envelope without the carrier's
    // ripple, for a fraction of a whole trace's Hilbert transform.
    const std::size_t perMs = std::max<std::size_t>(1, static_cast<std::size_t>(trace.rate / 1000));
    const std::size_t bins = (trace.size() + perMs - 1) / perMs;
    std::vector<float> peaks(bins, 0.0f);
    for (std::size_t n = 0; n < trace.size(); ++n)
        peaks[n / perMs] = std::max(peaks[n / perMs], std::fabs(trace.deviceAccelerationG[n]));
    constexpr std::size_t kHalfPeriodMs = 5;  // a 100 Hz carrier's period, either side
    c.accelerationEnvelopePerMsG.assign(bins, 0.0f);
    for (std::size_t b = 0; b < bins; ++b) {
        const std::size_t from = b >= kHalfPeriodMs ? b - kHalfPeriodMs : 0;
        const std::size_t to = std::min(bins, b + kHalfPeriodMs + 1);
        c.accelerationEnvelopePerMsG[b] = *std::max_element(peaks.begin() + from, peaks.begin() + to);
    }
}

void warn(ClipCheck &c, Rule rule, int event, int other, double figure, double threshold,
          const std::string &message) {
    c.warnings.push_back({rule, event, other, figure, threshold, message});
}

void applyRules(ClipCheck &c, const Clip &clip) {
    const auto name = [&](int i) { return describeCheckedEvent(clip, i); };
    for (const EventCheck &e : c.events) {
        const qvx_sim::ResponseFigures &f = e.figures;
        if (!(f.sensationLevelDb >= kMinSensationLevelDb)) {
            warn(c, Rule::Weak, e.index, -1, f.sensationLevelDb, kMinSensationLevelDb,
                 name(e.index) + format(": sensation level %.1f dB, under %.0f dB above the "
                                        "detection threshold: may not be felt",
                                        f.sensationLevelDb, kMinSensationLevelDb));
        }
        if (e.peakDisplacementMm > c.displacementLimitMm) {
            warn(c, Rule::Displacement, e.index, -1, e.peakDisplacementMm, c.displacementLimitMm,
                 name(e.index) + format(": peak displacement %.3f mm, beyond the motor's %.3g mm "
                                        "limit",
                                        e.peakDisplacementMm, c.displacementLimitMm));
        }
        if (e.shapeCorrelation < kMinShapeCorrelation) {
            warn(c, Rule::ShapeLost, e.index, -1, e.shapeCorrelation, kMinShapeCorrelation,
                 name(e.index) + format(": requested and simulated envelopes correlate %.2f, "
                                        "under %.2f: the requested shape is lost",
                                        e.shapeCorrelation, kMinShapeCorrelation));
        }
        if (!e.continuous && f.peakDurationS > kMaxClickPeakDurationS) {
            // Longer than a transient's whole span: what lasts is the level of
            // the events it overlaps, which the library normalises with it.
            const bool rescales = f.peakDurationS > kTransientSpanS;
            warn(c, Rule::LongClick, e.index, -1, f.peakDurationS * 1000.0,
                 kMaxClickPeakDurationS * 1000.0,
                 name(e.index) +
                     format(": click with a peak duration of %.1f ms, over %.0f ms: reads as a buzz",
                            f.peakDurationS * 1000.0, kMaxClickPeakDurationS * 1000.0) +
                     (rescales ? " (beyond its " + std::to_string(qvx_clip::kTransientSpanMs) +
                                     " ms span: it changes the level of the events it overlaps "
                                     "for that long)"
                               : std::string()));
        }
    }
    // Onsets of events the design starts apart, in the order they start (the
    // library may store them in another, for mixing).
    std::vector<std::size_t> byStart(c.events.size());
    for (std::size_t i = 0; i < byStart.size(); ++i) byStart[i] = i;
    std::stable_sort(byStart.begin(), byStart.end(), [&](std::size_t x, std::size_t y) {
        return c.events[x].startMs < c.events[y].startMs;
    });
    for (std::size_t j = 1; j < byStart.size(); ++j) {
        const EventCheck &a = c.events[byStart[j - 1]], &b = c.events[byStart[j]];
        if (a.startMs == b.startMs) continue;  // one onset by design
        if (!(a.figures.envelopePeakG > 0.0) || !(b.figures.envelopePeakG > 0.0)) continue;
        const double gap = std::fabs((b.startMs / 1000.0 + b.figures.onsetS) -
                                     (a.startMs / 1000.0 + a.figures.onsetS));
        if (gap < kFusionS) {
            warn(c, Rule::Fused, b.index, a.index, gap * 1000.0, kFusionS * 1000.0,
                 name(b.index) + format(": onset %.1f ms from that of ", gap * 1000.0) +
                     name(a.index) + format(", under %.0f ms: the two fuse into one",
                                            kFusionS * 1000.0));
        }
    }
    // Levels asked apart that land together, among events of one kind.
    for (std::size_t j = 0; j < c.events.size(); ++j) {
        const EventCheck &b = c.events[j];
        for (std::size_t i = 0; i < j; ++i) {
            const EventCheck &a = c.events[i];
            if (a.continuous != b.continuous || !(a.requestedLevel > 0.0) ||
                !(b.requestedLevel > 0.0)) {
                continue;
            }
            const double asked = std::fabs(20.0 * std::log10(b.requestedLevel / a.requestedLevel));
            const double landed = std::fabs(b.figures.sensationLevelDb - a.figures.sensationLevelDb);
            if (asked >= kDiscriminationDb && landed < kDiscriminationDb) {
                warn(c, Rule::Indistinct, b.index, a.index, landed, kDiscriminationDb,
                     name(b.index) + format(": asked %.1f dB apart from ", asked) + name(a.index) +
                         format(", lands %.1f dB from it, under %.1f dB: the two levels cannot be "
                                "told apart",
                                landed, kDiscriminationDb));
                break;
            }
        }
    }
    std::stable_sort(c.warnings.begin(), c.warnings.end(), [](const Warning &a, const Warning &b) {
        return a.event != b.event ? a.event < b.event : a.rule < b.rule;
    });
}

}  // namespace

std::string describeCheckedEvent(const Clip &clip, int index) {
    const ClipEvent &e = clip.events.at(static_cast<std::size_t>(index));
    return "event " + std::to_string(index) + " (" +
           (isContinuousType(e.type) ? "continuous" : "transient") + " at " +
           std::to_string(e.start) + " ms)";
}

ClipCheck checkClip(const Clip &clip, const std::string &clipName, const Device &device,
                    const std::string &deviceName, const CheckOptions &options) {
    if (!clip.events.empty() && clip.events[0].type == kTypeFixedWave) {
        throw InputError(clipName + ": cannot be checked: the fixed-wave path plays no events");
    }
    ClipCheck c;
    c.clip = clipName;
    c.device = deviceName;
    c.profileName = device.profileName;
    c.motorName = device.motorName;
    c.deviceMassKg = options.deviceMassKg;
    c.displacementLimitMm = displacementLimitFor(options.displacementLimitMm, device.displacementLimitMm);
    c.rate = clip.fs;
    c.totalTimeMs = clip.totalTime;
    c.eventsInClip = static_cast<int>(clip.events.size());

    const RenderResult full = renderClipLocked(clip, *device.profile, device.motor);
    if (full.walk.refused) {
        throw InputError(clipName + ": the library refused the call: " + full.walk.endReason);
    }
    c.eventsRendered = full.walk.eventsRendered;
    if (full.walk.ended) c.walkEndReason = full.walk.endReason;

    qvx_sim::SimulationOptions sim;
    sim.deviceMassKg = options.deviceMassKg;
    sim.displacementLimitMm = c.displacementLimitMm;
    simulatorCall(device.motorName, [&] {
        const qvx_sim::Trace trace = qvx_sim::simulateDrive(full.samples, clip.fs, device.motor, sim);
        c.summary = qvx_sim::summarise(trace, device.motor, c.displacementLimitMm);
        const std::vector<OwnEvent> own =
            measureOwnEvents(clip, *device.profile, device.motor, full, trace, sim);
        for (std::size_t at = 0; at < own.size(); ++at) {
            const ClipEvent &e = clip.events[at];
            EventCheck ec;
            ec.index = static_cast<int>(at);
            ec.continuous = isContinuousType(e.type);
            ec.startMs = e.start;
            ec.durationMs = ec.continuous ? e.duration : 0;
            ec.requestedLevel = requestedLevel(clip, e);
            ec.figures = own[at].metrics.figures;
            // The motion from the event's start to the next start after it.
            const std::size_t start = own[at].startSample;
            std::size_t windowEnd = trace.size();
            for (const OwnEvent &other : own)
                if (other.startSample > start) windowEnd = std::min(windowEnd, other.startSample);
            for (std::size_t n = start; n < std::min(windowEnd, trace.size()); ++n)
                ec.peakDisplacementMm =
                    std::max(ec.peakDisplacementMm, std::fabs(double{trace.displacementMm[n]}));
            if (ec.continuous) {
                ec.shapeCorrelation =
                    shapeCorrelation(clip, e, own[at].response, own[at].envelope, clip.fs);
            }
            c.events.push_back(ec);
        }
        addPictures(c, clip, trace);
        return 0;
    });
    for (int i = c.eventsRendered; i < c.eventsInClip; ++i) {
        warn(c, Rule::NotPlayed, i, -1, 0, 0,
             describeCheckedEvent(clip, i) + ": not played: the library's walk ended " +
                 (full.walk.endedAtEvent == i ? "here" : "before it") +
                 (c.walkEndReason.empty() ? "" : ": " + c.walkEndReason));
    }
    applyRules(c, clip);
    return c;
}

bool worstRule(const ClipCheck &check, Rule &worst) {
    if (check.warnings.empty()) return false;
    worst = check.warnings.front().rule;
    for (const Warning &w : check.warnings) worst = std::min(worst, w.rule);
    return true;
}

}  // namespace qvx_toolkit
