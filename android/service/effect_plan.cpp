#include "android/service/effect_plan.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "android/core/calls.h"
#include "android/core/clip_builder.h"

namespace qvx_android {

namespace {

Plan single(Clip clip) {
    Plan p;
    p.lengthMs = clip.playedMs;
    p.segmentCount = 1;
    auto shared = std::make_shared<const Clip>(std::move(clip));
    p.segmentAt = [shared](int64_t) {
        Segment s;
        s.clip = *shared;
        return s;
    };
    return p;
}

Plan chain(std::vector<Segment> segments, int64_t lengthMs) {
    Plan p;
    p.lengthMs = lengthMs;
    p.segmentCount = static_cast<int64_t>(segments.size());
    auto shared = std::make_shared<const std::vector<Segment>>(std::move(segments));
    p.segmentAt = [shared](int64_t k) { return (*shared)[static_cast<std::size_t>(k)]; };
    return p;
}

// The envelope between fromMs and toMs of its own axis, from 0 at fromMs;
// both ends interpolated as the library's ramps are.
std::vector<EnvelopePoint> cutEnvelope(const std::vector<EnvelopePoint> &points, double fromMs,
                                       double toMs) {
    auto valueAt = [&](double t) {
        for (std::size_t i = 1; i < points.size(); ++i) {
            if (t <= points[i].timeMs) {
                const EnvelopePoint &a = points[i - 1], &b = points[i];
                const double r = b.timeMs > a.timeMs ? (t - a.timeMs) / (b.timeMs - a.timeMs) : 1.0;
                return EnvelopePoint{t, a.amplitude + r * (b.amplitude - a.amplitude),
                                     a.frequencyHz + r * (b.frequencyHz - a.frequencyHz)};
            }
        }
        return EnvelopePoint{t, points.back().amplitude, points.back().frequencyHz};
    };
    std::vector<EnvelopePoint> cut{valueAt(fromMs)};
    for (const EnvelopePoint &p : points) {
        if (p.timeMs > fromMs && p.timeMs < toMs) cut.push_back(p);
    }
    cut.push_back(valueAt(toMs));
    for (EnvelopePoint &p : cut) p.timeMs -= fromMs;
    return cut;
}

Outcome<Clip> clipOfRuns(const Vibrator &v, const std::vector<EnvelopeRun> &runs, int64_t startMs,
                         const std::string &field) {
    Timeline t;
    for (const EnvelopeRun &r : runs) {
        Outcome<bool> added =
            addEnvelope(v, t, static_cast<int32_t>(r.startMs - startMs), r.points, field);
        if (!added.ok()) return Outcome<Clip>::from(added);
    }
    return finish(v, std::move(t), field);
}

// Window `index` of `windows` over an envelope of lengthMs starting at
// runStartMs: kChainSegmentMs each, the last taking the remainder.
Outcome<Segment> windowOf(const Vibrator &v, const EnvelopeRun &run, double lengthMs,
                          int64_t windows, int64_t index, const std::string &field) {
    const int64_t boundary = index * kChainSegmentMs;
    const double from = index == 0 ? 0.0 : static_cast<double>(boundary - kChainLeadMs);
    const double to = index == windows - 1
                          ? lengthMs
                          : static_cast<double>(boundary + kChainSegmentMs + kChainCrossfadeMs +
                                                kChainLeadMs);
    EnvelopeRun piece;
    piece.startMs = run.startMs + static_cast<int64_t>(from);
    piece.points = cutEnvelope(run.points, from, to);
    Outcome<Clip> clip = clipOfRuns(v, {piece}, piece.startMs, field);
    if (!clip.ok()) return Outcome<Segment>::from(clip);
    Segment s;
    s.clip = std::move(*clip.value);
    s.startMs = piece.startMs;
    s.continuesPrevious = index > 0;
    s.handoverMs = run.startMs + boundary;
    return Outcome<Segment>::of(std::move(s));
}

int64_t windowsFor(double lengthMs) {
    return std::max<int64_t>(1, static_cast<int64_t>(lengthMs) / kChainSegmentMs);
}

// Envelopes longer than a clip: runs grouped into clips of up to two
// segments' length, a longer run cut into windows.
Outcome<Plan> chainEnvelopes(const Vibrator &v, const Envelopes &e, const std::string &field,
                             bool lengthIsPlayed) {
    std::vector<Segment> segments;
    std::vector<EnvelopeRun> group;
    auto flush = [&]() -> Outcome<bool> {
        if (group.empty()) return Outcome<bool>::of(true);
        Outcome<Clip> clip = clipOfRuns(v, group, group.front().startMs, field);
        if (!clip.ok()) return Outcome<bool>::from(clip);
        Segment s;
        s.clip = std::move(*clip.value);
        s.startMs = group.front().startMs;
        segments.push_back(std::move(s));
        group.clear();
        return Outcome<bool>::of(true);
    };
    for (const EnvelopeRun &run : e.runs) {
        const double length = run.points.empty() ? 0.0 : run.points.back().timeMs;
        if (length <= 2.0 * kChainSegmentMs) {
            if (!group.empty() &&
                run.startMs + length - group.front().startMs > 2.0 * kChainSegmentMs) {
                Outcome<bool> done = flush();
                if (!done.ok()) return Outcome<Plan>::from(done);
            }
            group.push_back(run);
            continue;
        }
        Outcome<bool> done = flush();
        if (!done.ok()) return Outcome<Plan>::from(done);
        const int64_t windows = windowsFor(length);
        for (int64_t k = 0; k < windows; ++k) {
            Outcome<Segment> s = windowOf(v, run, length, windows, k, field);
            if (!s.ok()) return Outcome<Plan>::from(s);
            segments.push_back(std::move(*s.value));
        }
    }
    Outcome<bool> done = flush();
    if (!done.ok()) return Outcome<Plan>::from(done);
    int64_t length = lengthIsPlayed ? e.lengthMs : 0;
    if (!segments.empty()) {
        length = std::max(length, segments.back().startMs + segments.back().clip.playedMs);
    }
    return Outcome<Plan>::of(chain(std::move(segments), length));
}

}  // namespace

Outcome<Plan> planPerform(const Vibrator &v, Effect effect, EffectStrength strength) {
    Outcome<Clip> clip = perform(v, effect, strength);
    if (!clip.ok()) return Outcome<Plan>::from(clip);
    return Outcome<Plan>::of(single(std::move(*clip.value)));
}

Outcome<Plan> planCompose(const Vibrator &v, const std::vector<CompositeEffect> &composite) {
    Outcome<Clip> whole = compose(v, composite);
    if (whole.ok()) return Outcome<Plan>::of(single(std::move(*whole.value)));
    Outcome<bool> checked = checkComposition(v, composite);
    if (!checked.ok()) return Outcome<Plan>::from(checked);
    // Longer than a clip: the longest runs of primitives that fit one,
    // each cut where the next primitive starts after its clip has ended.
    std::vector<Segment> segments;
    int64_t startMs = 0;
    std::size_t from = 0;
    while (from < composite.size()) {
        std::size_t bestTo = 0;
        Outcome<Clip> best;
        int32_t bestEndMs = 0;
        for (std::size_t to = from + 1; to <= composite.size(); ++to) {
            const std::vector<CompositeEffect> part(composite.begin() + from, composite.begin() + to);
            Timeline t;
            if (!addComposition(v, t, 0, part, {}).ok()) break;
            const int32_t endMs = t.endMs;
            Outcome<Clip> clip = finish(v, std::move(t), "composite");
            if (!clip.ok()) break;
            const bool pauses = to == composite.size() ||
                                int64_t{endMs} + composite[to].delayMs >= clip.value->totalTime;
            if (pauses) {
                bestTo = to;
                best = std::move(clip);
                bestEndMs = endMs;
            }
        }
        if (bestTo == 0) {
            return Outcome<Plan>::refused(
                RefusalKind::illegalArgument, "composite[" + std::to_string(from) + "]",
                "plays without a pause for more than the device's " + std::to_string(kMaxClipMs) +
                    " ms at once");
        }
        Segment s;
        s.clip = std::move(*best.value);
        s.startMs = startMs;
        segments.push_back(std::move(s));
        startMs += bestEndMs;
        from = bestTo;
    }
    const int64_t length = segments.back().startMs + segments.back().clip.playedMs;
    return Outcome<Plan>::of(chain(std::move(segments), length));
}

Outcome<Plan> planOn(const Vibrator &v, int32_t timeoutMs) {
    if (timeoutMs <= 0) {
        return Outcome<Plan>::refused(RefusalKind::illegalArgument, "timeoutMs",
                                      "timeout " + std::to_string(timeoutMs) +
                                          " ms: valid range 1 to " +
                                          std::to_string(std::numeric_limits<int32_t>::max()));
    }
    Plan p;
    const double f = v.strongestFrequencyHz;
    if (timeoutMs <= 2 * kChainSegmentMs) {
        Outcome<Clip> clip = on(v, timeoutMs, 1.0f);
        if (!clip.ok()) return Outcome<Plan>::from(clip);
        p = single(std::move(*clip.value));
    } else {
        // Made window by window as it plays: a timeout may be days.
        EnvelopeRun run;
        run.points = {{0, 1.0, f}, {static_cast<double>(timeoutMs), 1.0, f}};
        const int64_t windows = windowsFor(timeoutMs);
        p.lengthMs = timeoutMs;
        p.segmentCount = windows;
        p.segmentAt = [v, run, windows, timeoutMs](int64_t k) {
            Outcome<Segment> s = windowOf(v, run, timeoutMs, windows, k, "timeoutMs");
            return s.ok() ? std::move(*s.value) : Segment{};
        };
        // The first window is made now, so that a device it cannot play is refused here.
        Outcome<Segment> first = windowOf(v, run, timeoutMs, windows, 0, "timeoutMs");
        if (!first.ok()) return Outcome<Plan>::from(first);
    }
    p.followsAmplitude = true;
    p.carrierHz = f;
    return Outcome<Plan>::of(std::move(p));
}

Outcome<Plan> planPwle(const Vibrator &v, const std::vector<PrimitivePwle> &composite) {
    Outcome<Clip> whole = composePwle(v, composite);
    if (whole.ok()) return Outcome<Plan>::of(single(std::move(*whole.value)));
    Outcome<Envelopes> e = pwleEnvelopes(v, composite);
    if (!e.ok()) return Outcome<Plan>::from(e);
    if (e.value->lengthMs <= kMaxClipMs) return Outcome<Plan>::from(whole);
    return chainEnvelopes(v, *e.value, "composite", true);
}

Outcome<Plan> planPwleV2(const Vibrator &v, const CompositePwleV2 &composite) {
    Outcome<Clip> whole = composePwleV2(v, composite);
    if (whole.ok()) return Outcome<Plan>::of(single(std::move(*whole.value)));
    Outcome<Envelopes> e = pwleV2Envelopes(v, composite);
    if (!e.ok()) return Outcome<Plan>::from(e);
    if (e.value->lengthMs <= kMaxClipMs) return Outcome<Plan>::from(whole);
    return chainEnvelopes(v, *e.value, "pwlePrimitives", false);
}

}  // namespace qvx_android
