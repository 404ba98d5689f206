#include "toolkit/check/clip_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "common/constants.h"
#include "toolkit/check/click_alone.h"
#include "toolkit/clip/input_error.h"
#include "toolkit/session/event_isolation.h"
#include "toolkit/session/clip_simulation.h"
#include "sim/metrics/perception.h"
#include "sim/simulation.h"

namespace qvx_toolkit {

namespace {


// The arguments are all doubles, so a pattern may hold only floating-point conversions, three at
// most. Arguments a pattern does not use are ignored, and a text beyond 255 characters is cut.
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

// The highest level asked at any time in the event, sampled at the middle of each millisecond: a
// start of 100 and a duration of 3 look at 100.5, 101.5 and 102.5. Curves do not apply to
// transients, so one sample is enough for them.
double requestedLevel(const Clip &clip, const ClipEvent &e) {
    if (!isContinuousType(e.type)) return requestedAt(clip, e, e.start);
    double level = 0;
    // At least one step, so that a continuous event of zero duration still gets a level.
    for (int32_t t = e.start; t < e.start + std::max(e.duration, 1); ++t)
        level = std::max(level, requestedAt(clip, e, t + 0.5));
    return level;
}

// Pearson's correlation, from -1 to 1. y is read with x's indices and must be at least as long.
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
    // A constant series has no variance and would divide by zero. Written as a negation, the test
    // also catches sums that are NaN; empty input ends here as well, its sums still 0.
    if (!(sxx > 0.0) || !(syy > 0.0)) return std::numeric_limits<double>::quiet_NaN();
    return sxy / std::sqrt(sxx * syy);
}

// How long from an edge of a continuous event before its envelope is the
// clip's to judge, ms: the library's own fade (2 % of a second, 8 % in bank
// mode) and three of the motor's envelope time constants Q / (pi F0), after
// which a step has settled within 5 %. The mechanical Q bounds the loaded one.
double settleMs(const DevPara &profile, const LmpPara &motor) {
    const double fadeMs = (profile.flags & 1u) != 0 ? 80.0 : 20.0;
    const double q = motor.dampF > 0.0f ? 27.28753 * motor.F0 / motor.dampF : 0.0;
    const double tauMs = motor.F0 > 0.0f ? 1000.0 * q / (qvx_common::kPi * motor.F0) : 0.0;
    return fadeMs + 3.0 * tauMs;
}

// The requested envelope against the event's own simulated envelope, one
// point per millisecond over the event's interior (settleMs from either
// edge: the fade-out and the lag of the envelope end it the same way). A request that varies there
// by less than the hand tells apart has no shape to lose (not a number):
// the library's fades and the motor's rise are not the clip's shape.
double shapeCorrelation(const Clip &clip, const ClipEvent &e, const OwnResponse &own,
                        const std::vector<double> &envelope, double rate, double settle) {
    std::vector<double> requested, simulated;
    const double fromMs = e.start + settle, toMs = e.start + e.duration - settle;
    for (int32_t k = 0; k < e.duration; ++k) {
        const double t = e.start + k + 0.5;
        if (t < fromMs || t > toMs) continue;
        requested.push_back(requestedAt(clip, e, t));
        const double sample = std::floor(t / 1000.0 * rate) - static_cast<double>(own.from);
        simulated.push_back(sample >= 0 && sample < static_cast<double>(envelope.size())
                                ? envelope[static_cast<std::size_t>(sample)]
                                : 0.0);
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (requested.size() < 2) return nan;
    const auto [low, high] = std::minmax_element(requested.begin(), requested.end());
    if (!(*high > 0.0) || 20.0 * std::log10(*high / *low) < kDiscriminationDb) return nan;
    return correlation(requested, simulated);
}

// A buzz's own sensation level over its span, outside the span of each click
// starting on it and the settling after (settleMs), when the accent mix has
// let go. What is left must itself be as long as the settling, or it holds
// only the buzz's fades: not a number then.
double bareSensationLevelDb(const Clip &clip, const ClipEvent &buzz, const OwnEvent &own, double settle,
                            const qvx_sim::ResponseFigures &figures) {
    std::vector<std::pair<double, double>> accentsMs;
    for (const ClipEvent &o : clip.events) {
        if (isContinuousType(o.type) || o.start < buzz.start || o.start >= buzz.start + buzz.duration) continue;
        accentsMs.push_back({o.start, o.start + qvx_clip::kTransientSpanMs + settle});
    }
    if (accentsMs.empty()) return figures.sensationLevelDb;
    const std::vector<float> &a = own.response.accelerationG;
    double peak = 0, leftMs = 0;
    for (std::size_t n = 0; n < a.size(); ++n) {
        const double ms = static_cast<double>(own.response.from + n) * 1000.0 / clip.fs;
        if (ms < buzz.start || ms >= buzz.start + buzz.duration ||
            std::any_of(accentsMs.begin(), accentsMs.end(),
                        [&](const auto &span) { return span.first <= ms && ms < span.second; }))
            continue;
        leftMs += 1000.0 / clip.fs;
        peak = std::max(peak, double{std::fabs(a[n])});
    }
    if (leftMs < settle) return std::numeric_limits<double>::quiet_NaN();
    return qvx_sim::sensationLevelDb(peak, figures.dominantFrequencyHz);
}

// Fills the two series the report draws, both with one value per millisecond: the level requested
// and the envelope simulated.
void addPictures(ClipCheck &c, const Clip &clip, const qvx_sim::Trace &trace) {
    c.requestedPerMs.assign(static_cast<std::size_t>(std::max(clip.totalTime, 0)), 0.0f);
    for (int i = 0; i < c.eventsRendered; ++i) {
        const ClipEvent &e = clip.events[static_cast<std::size_t>(i)];
        // A transient is drawn as the few milliseconds its wave lasts.
        const int32_t length = isContinuousType(e.type) ? e.duration : 5;
        for (int32_t t = e.start; t < e.start + length && t < clip.totalTime; ++t) {
            float &r = c.requestedPerMs[static_cast<std::size_t>(t)];
            // Where events overlap the higher request counts, not the sum, so the curve stays
            // within 0 to 1.
            r = std::max(r, static_cast<float>(requestedAt(clip, e, t + 0.5)));
        }
    }
    // For the picture, the largest |acceleration| within the slowest carrier
    // period around each millisecond: an envelope without the carrier's
    // ripple, for a fraction of a whole trace's Hilbert transform.
    const std::size_t perMs = std::max<std::size_t>(1, static_cast<std::size_t>(trace.rate / 1000));
    // Rounded up so that a last, partial millisecond gets a bin: 50 samples at 24 per millisecond
    // make 3.
    const std::size_t bins = (trace.size() + perMs - 1) / perMs;
    std::vector<float> peaks(bins, 0.0f);
    for (std::size_t n = 0; n < trace.size(); ++n)
        peaks[n / perMs] = std::max(peaks[n / perMs], std::fabs(trace.deviceAccelerationG[n]));
    constexpr std::size_t kHalfPeriodMs = 5;  // a 100 Hz carrier's period, either side
    c.accelerationEnvelopePerMsG.assign(bins, 0.0f);
    for (std::size_t b = 0; b < bins; ++b) {
        // The window is cut at both ends of the trace but always holds bin b itself, so
        // max_element has something to look at. In full it covers 11 bins, so a lone peak at 20 ms
        // shows from 15 to 25 ms.
        const std::size_t from = b >= kHalfPeriodMs ? b - kHalfPeriodMs : 0;
        const std::size_t to = std::min(bins, b + kHalfPeriodMs + 1);
        c.accelerationEnvelopePerMsG[b] = *std::max_element(peaks.begin() + from, peaks.begin() + to);
    }
}

// A figure as the messages show it, to a tenth: a verdict agrees with the
// figure it prints (2.47 dB reads 2.5 dB, which is not under 2.5 dB).
long tenths(double x) { return std::lround(x * 10.0); }

// Whether `x`, shown to a tenth, is under `limit`; not a number and minus
// infinity are, plus infinity is not.
bool shownUnder(double x, double limit) {
    if (!std::isfinite(x)) return !(x > limit);
    return tenths(x) < tenths(limit);
}

// "intensity 88 % (77 % of full output)": the intensity the clip asks and
// the output it means, its square (a .haptic file writes the latter).
std::string askedLevel(const EventCheck &e) {
    return format("intensity %.0f %% (", std::sqrt(e.requestedLevel) * 100.0) +
           format("%.0f %% of full output)", e.requestedLevel * 100.0);
}

void warn(ClipCheck &c, Rule rule, int event, int other, double figure, double threshold,
          const std::string &message) {
    c.warnings.push_back({rule, event, other, figure, threshold, message});
}

// An accent is judged on the device's level over its first 20 ms (a click's
// peak duration at most); a dip against the level from 30 to 10 ms before
// it, clear of the 5 ms either side over which the level is taken.
constexpr int32_t kAccentBeforeFromMs = 30, kAccentBeforeToMs = 10, kAccentDuringMs = 20;
constexpr int32_t kClickSpanMs = qvx_clip::kTransientSpanMs;  // the longest wave a transient plays


// A click on a buzz, as the hand feels it: an accent on the buzz, its own
// peak against the device's level over its first 20 ms less that. The
// click's own contribution holds what the accent mix does to the buzz under
// it (lifted, then stopped), so it is no level to compare with a click on
// silence or on a buzz of another level; the step over the buzz is.
struct Accent {
    const EventCheck *under = nullptr;  // the buzz, or none: a click on silence
    bool inPicture = false;
    double duringG = 0;  // the device's level over the click's first 20 ms
    // The level the click steps from, g, and the step, dB (infinite where
    // the click's own peak is all of the level there).
    double buzzG = 0, stepDb = std::numeric_limits<double>::quiet_NaN();
};

Accent accentOf(const ClipCheck &c, const EventCheck &e, const EventCheck *under) {
    Accent a;
    a.under = under;
    const std::vector<float> &level = c.accelerationEnvelopePerMsG;
    a.inPicture = static_cast<std::size_t>(e.startMs + kAccentDuringMs) <= level.size();
    if (!under || !a.inPicture) return a;
    for (int32_t t = e.startMs; t < e.startMs + kAccentDuringMs; ++t)
        a.duringG = std::max(a.duringG, double{level[static_cast<std::size_t>(t)]});
    a.buzzG = a.duringG - e.figures.peakG;
    a.stepDb = a.buzzG > 0.0 ? 20.0 * std::log10(a.duringG / a.buzzG) : std::numeric_limits<double>::infinity();
    return a;
}

// The level the hand compares between two events of one kind, dB, or not a
// number where the two are not alike: a click on silence by its own
// sensation level, an accent by its step over its buzz, only against another
// accent on a buzz felt alike (within what the hand tells apart); two buzzes
// by their own levels.
bool feltAlike(const Accent &a, const Accent &b) {
    if ((a.under == nullptr) != (b.under == nullptr)) return false;
    if (a.under == nullptr) return true;
    if (!(a.buzzG > 0.0) || !(b.buzzG > 0.0)) return false;
    return tenths(std::fabs(20.0 * std::log10(b.buzzG / a.buzzG))) < tenths(kDiscriminationDb);
}

double feltLevelDb(const EventCheck &e, const Accent &a) {
    return a.under == nullptr ? e.bareSensationLevelDb : a.stepDb;
}

void applyRules(ClipCheck &c, const Clip &clip) {
    const auto name = [&](int number) {
        for (const EventCheck &e : c.events)
            if (e.index == number) return describeEvent(number, e.continuous, e.startMs);
        return "event " + std::to_string(number);
    };
    // The buzz a click lies on, if any: the strongest continuous event
    // playing at its start.
    const auto backgroundOf = [&](const EventCheck &e) -> const EventCheck * {
        const EventCheck *under = nullptr;
        if (e.continuous) return under;
        for (const EventCheck &o : c.events) {
            if (!o.continuous || e.startMs < o.startMs || e.startMs >= o.startMs + o.durationMs) continue;
            if (!under || o.figures.envelopePeakG > under->figures.envelopePeakG) under = &o;
        }
        return under;
    };
    // What the hand feels of each click on a buzz: the step it makes over the
    // device's level there (weak), the level it steps from (to compare only
    // accents on buzzes felt alike), both in the order of c.events.
    std::vector<Accent> accents;
    for (const EventCheck &e : c.events) accents.push_back(accentOf(c, e, backgroundOf(e)));
    for (const EventCheck &e : c.events) {
        const qvx_sim::ResponseFigures &f = e.figures;
        const Accent &accent = accents[static_cast<std::size_t>(&e - c.events.data())];
        const EventCheck *under = accent.under;
        const std::vector<float> &level = c.accelerationEnvelopePerMsG;
        const bool inPicture = accent.inPicture;
        const double during = accent.duringG;
        const double adds = accent.stepDb;
        // A dip is told against the level just before, where that is the
        // buzz's own (no other click there) and the buzz is not asked to
        // change: a buzz asked to fall is the design's own step.
        bool dipJudged = under && inPicture && e.startMs - kAccentBeforeFromMs >= under->startMs &&
                         std::none_of(c.events.begin(), c.events.end(), [&](const EventCheck &o) {
                             return !o.continuous && o.index != e.index && o.startMs < e.startMs &&
                                    o.startMs + kClickSpanMs > e.startMs - kAccentBeforeFromMs;
                         });
        double before = 0;
        if (dipJudged) {
            const ClipEvent &buzz = clip.events[static_cast<std::size_t>(under->stored)];
            double askedBefore = 0, askedDuring = 0;
            for (int32_t t = e.startMs - kAccentBeforeFromMs; t < e.startMs - kAccentBeforeToMs; ++t) {
                askedBefore = std::max(askedBefore, requestedAt(clip, buzz, t + 0.5));
                before = std::max(before, double{level[static_cast<std::size_t>(t)]});
            }
            for (int32_t t = e.startMs; t < e.startMs + kAccentDuringMs; ++t)
                askedDuring = std::max(askedDuring, requestedAt(clip, buzz, t + 0.5));
            dipJudged = before > 0.0 && during > 0.0 && askedBefore > 0.0 && askedDuring > 0.0 &&
                        std::fabs(20.0 * std::log10(askedDuring / askedBefore)) < kDiscriminationDb / 2.0;
        }
        const double step = dipJudged ? 20.0 * std::log10(during / before) : 0.0;
        if (dipJudged && !shownUnder(-step, kDiscriminationDb)) {
            // Felt, but as the buzz falling: what the click does to the buzz.
            warn(c, Rule::ChangesOther, e.index, under->index, step, kDiscriminationDb,
                 name(e.index) + ": lowers " + name(under->index) +
                     format(" by %.1f dB over the click's first %.0f ms", -step, kAccentDuringMs) +
                     format(" (%.3f g to %.3f g): felt as a dip in it, not an accent", before, during));
        } else if (under && during > 0.0 && shownUnder(adds, kDiscriminationDb)) {
            warn(c, Rule::Weak, e.index, under->index, adds, kDiscriminationDb,
                 name(e.index) + format(" adds %.3f g to the device's %.3f g on ", f.peakG, during) +
                     name(under->index) +
                     format(", a step of %.1f dB, under the %.1f dB a hand notices: the accent may "
                            "not be felt",
                            adds, kDiscriminationDb));
        } else if (!under && shownUnder(f.sensationLevelDb, kMinSensationLevelDb)) {
            // A click on a buzz is judged as an accent: its own level alone
            // says nothing there.
            warn(c, Rule::Weak, e.index, -1, f.sensationLevelDb, kMinSensationLevelDb,
                 name(e.index) + format(": sensation level %.1f dB, under %.0f dB above the "
                                        "detection threshold: may not be felt",
                                        f.sensationLevelDb, kMinSensationLevelDb));
        }
        if (e.peakDisplacementMm > c.displacementLimitMm) {
            warn(c, Rule::Displacement, e.index, -1, e.peakDisplacementMm, c.displacementLimitMm,
                 name(e.index) + format(": moves the mass %.3f mm on its own, beyond the motor's "
                                        "%.3g mm limit",
                                        e.peakDisplacementMm, c.displacementLimitMm));
        }
        if (std::isfinite(e.shapeCorrelation) &&
            std::lround(e.shapeCorrelation * 100.0) < std::lround(kMinShapeCorrelation * 100.0)) {
            warn(c, Rule::ShapeLost, e.index, -1, e.shapeCorrelation, kMinShapeCorrelation,
                 name(e.index) + format(": requested and simulated envelopes correlate %.2f, "
                                        "under %.2f: the requested shape is lost",
                                        e.shapeCorrelation, kMinShapeCorrelation));
        }
        // Longer only in the clip than alone, the click's contribution holds
        // what it did to the events it overlaps, not a buzz of its own.
        const double clickS = std::min(f.peakDurationS, e.alonePeakDurationS);
        const auto longer = [](double s) {
            return std::isfinite(s) && tenths(s * 1000.0) > tenths(kMaxClickPeakDurationS * 1000.0);
        };
        if (!e.continuous && longer(f.peakDurationS) && longer(clickS)) {
            warn(c, Rule::LongClick, e.index, -1, clickS * 1000.0, kMaxClickPeakDurationS * 1000.0,
                 name(e.index) +
                     format(": click with a peak duration of %.1f ms, over %.0f ms: reads as a buzz",
                            clickS * 1000.0, kMaxClickPeakDurationS * 1000.0));
        }
    }
    // Together beyond the limit, no event alone: the one adding most is named.
    const bool charged = std::any_of(c.warnings.begin(), c.warnings.end(),
                                     [](const Warning &w) { return w.rule == Rule::Displacement; });
    if (!charged && c.summary.peakDisplacementMm > c.displacementLimitMm && !c.events.empty()) {
        const EventCheck &most = *std::max_element(
            c.events.begin(), c.events.end(), [](const EventCheck &a, const EventCheck &b) {
                return a.peakDisplacementMm < b.peakDisplacementMm;
            });
        warn(c, Rule::Displacement, most.index, -1, c.summary.peakDisplacementMm, c.displacementLimitMm,
             name(most.index) + format(": with the events it overlaps, moves the mass %.3f mm, beyond "
                                       "the motor's %.3g mm limit (%.3f mm of it its own)",
                                       c.summary.peakDisplacementMm, c.displacementLimitMm,
                                       most.peakDisplacementMm));
    }
    // Onsets of events the design starts apart, in the order they start (the
    // library may store them in another, for mixing).
    std::vector<std::size_t> byStart(c.events.size());
    for (std::size_t i = 0; i < byStart.size(); ++i) byStart[i] = i;
    std::stable_sort(byStart.begin(), byStart.end(), [&](std::size_t x, std::size_t y) {
        return c.events[x].startMs < c.events[y].startMs;
    });
    // A click during a buzz is an accent on it, not a second onset. A run of
    // fused clicks at one spacing is a train, felt as one buzz: one warning.
    struct Fusion {
        std::size_t at;  // in byStart, of the later event
        double gapS;
    };
    std::vector<Fusion> fused;
    for (std::size_t j = 1; j < byStart.size(); ++j) {
        const EventCheck &a = c.events[byStart[j - 1]], &b = c.events[byStart[j]];
        if (a.startMs == b.startMs) continue;  // one onset by design
        if (a.continuous && b.startMs < a.startMs + a.durationMs) continue;
        if (!(a.figures.envelopePeakG > 0.0) || !(b.figures.envelopePeakG > 0.0)) continue;
        const double gap = std::fabs((b.startMs / 1000.0 + b.figures.onsetS) -
                                     (a.startMs / 1000.0 + a.figures.onsetS));
        // Onsets are whole milliseconds plus a measured rise: a gap is judged
        // to a tenth of a millisecond, so that 30.0 ms is not under 30 ms.
        if (std::round(gap * 1e4) < std::round(kFusionS * 1e4)) fused.push_back({j, gap});
    }
    // A run of clicks each fused with the one before is felt as one buzz,
    // however its spacing varies: one warning. At one spacing (starts within
    // a millisecond of it) it is a train.
    constexpr int32_t kTrainSpacingMs = 1;
    std::vector<int> runOf(byStart.size(), -1);  // the fused run or pair an event is felt in
    for (std::size_t f = 0; f < fused.size();) {
        std::size_t last = f;
        const auto clickAt = [&](std::size_t j) { return !c.events[byStart[j]].continuous; };
        if (clickAt(fused[f].at - 1) && clickAt(fused[f].at)) {
            while (last + 1 < fused.size() && fused[last + 1].at == fused[last].at + 1 &&
                   clickAt(fused[last + 1].at)) {
                ++last;
            }
        }
        for (std::size_t j = fused[f].at - 1; j <= fused[last].at; ++j) runOf[j] = static_cast<int>(f);
        const EventCheck &first = c.events[byStart[fused[f].at - 1]];
        const EventCheck &end = c.events[byStart[fused[last].at]];
        if (last > f) {
            const double clicks = static_cast<double>(last - f + 2);
            const double spacing = (end.startMs - first.startMs) / (clicks - 1.0);
            double closest = fused[f].gapS, widest = fused[f].gapS;
            bool even = true;
            for (std::size_t k = f; k <= last; ++k) {
                closest = std::min(closest, fused[k].gapS), widest = std::max(widest, fused[k].gapS);
                const int32_t step = c.events[byStart[fused[k].at]].startMs - c.events[byStart[fused[k].at - 1]].startMs;
                even = even && std::fabs(step - spacing) <= kTrainSpacingMs;
            }
            const std::string run =
                even ? format(": a train of %.0f clicks every %.1f ms", clicks, spacing)
                     : format(": %.0f clicks with onsets %.1f to %.1f ms apart", clicks, closest * 1000.0,
                              widest * 1000.0);
            warn(c, Rule::Fused, first.index, end.index, even ? spacing : widest * 1000.0, kFusionS * 1000.0,
                 name(first.index) + format(" to %.0f", end.index) + run +
                     format(", under %.0f ms: felt as one buzz, not as clicks", kFusionS * 1000.0));
        } else {
            const EventCheck &b = c.events[byStart[fused[f].at]];
            warn(c, Rule::Fused, b.index, first.index, fused[f].gapS * 1000.0, kFusionS * 1000.0,
                 name(b.index) + format(": onset %.1f ms from that of ", fused[f].gapS * 1000.0) +
                     name(first.index) +
                     format(", under %.0f ms: the two fuse into one", kFusionS * 1000.0));
        }
        f = last + 1;
    }
    // Each event's place in byStart, by its number.
    std::map<int, std::size_t> placeOf;
    for (std::size_t j = 0; j < byStart.size(); ++j) placeOf[c.events[byStart[j]].index] = j;
    const auto mayNotBeFelt = [&](const EventCheck &e) {
        return std::any_of(c.warnings.begin(), c.warnings.end(), [&](const Warning &w) {
            return w.rule == Rule::Weak && w.event == e.index;
        });
    };
    // Clicks fused into one buzz are felt as it: one of them too weak to feel
    // alone is not said while another of its run is felt.
    std::vector<bool> runFelt(byStart.size(), false);
    for (std::size_t j = 0; j < byStart.size(); ++j)
        if (runOf[j] >= 0 && !mayNotBeFelt(c.events[byStart[j]])) runFelt[static_cast<std::size_t>(runOf[j])] = true;
    c.warnings.erase(std::remove_if(c.warnings.begin(), c.warnings.end(),
                                    [&](const Warning &w) {
                                        if (w.rule != Rule::Weak) return false;
                                        const int run = runOf[placeOf.at(w.event)];
                                        return run >= 0 && runFelt[static_cast<std::size_t>(run)];
                                    }),
                     c.warnings.end());
    // What an event does to the ones it overlaps, named on the one changed;
    // not within a fused run, felt as one whatever its parts do to each other.
    for (const EventCheck &e : c.events) {
        if (e.othersMs <= 0 || shownUnder(std::fabs(e.othersChangeDb), kDiscriminationDb)) continue;
        // The event changed is the one the change covers most; of two covered
        // alike (a click and the buzz under it), the one starting nearest it,
        // whichever order the library stores them in.
        const EventCheck *changed = nullptr;
        int32_t most = 0, nearest = 0;
        for (const EventCheck &o : c.events) {
            if (o.index == e.index) continue;
            const int32_t end = o.startMs + (o.continuous ? o.durationMs : kClickSpanMs);
            const int32_t overlap = std::min(end, e.othersFromMs + e.othersMs) - std::max(o.startMs, e.othersFromMs);
            const int32_t distance = std::abs(o.startMs - e.othersFromMs);
            if (overlap > most || (overlap == most && changed && distance < nearest))
                most = overlap, nearest = distance, changed = &o;
        }
        if (changed == nullptr) continue;
        const int run = runOf[placeOf.at(e.index)];
        if (run >= 0 && run == runOf[placeOf.at(changed->index)]) continue;
        const bool lowers = e.othersChangeDb < 0;
        const char *felt = changed->continuous ? (lowers ? "felt as a dip in it" : "felt as a swell in it")
                                               : (lowers ? "felt softer than asked" : "felt stronger than asked");
        warn(c, Rule::ChangesOther, e.index, changed->index, e.othersChangeDb, kDiscriminationDb,
             name(e.index) + (lowers ? ": lowers " : ": raises ") + name(changed->index) +
                 format(" by %.1f dB over %.0f ms from %.0f ms (the library scales overlapping events "
                        "together): ",
                        std::fabs(e.othersChangeDb), e.othersMs, e.othersFromMs) +
                 felt);
    }
    // Levels of one kind, in the order they are felt, each against the last
    // one felt before it that was asked at a level meant to differ from its
    // own (at least kMeantAlikeDb away): closer ones were meant alike (a
    // sound's hits, a rounding). Against the event just before, levels
    // landing closer than the hand tells apart are named (asked closer than
    // that too, the ask itself is); against that one or any earlier, an
    // order felt reversed. An event that may not be felt is said as weak, not
    // as a level to compare others with (its weakness would be charged to
    // every event after it), nor is one fused with a neighbour: the two are
    // felt as one, which fused says.
    // Only like is compared with like (feltAlike): a click on silence with
    // another, an accent with one on a buzz felt alike, each by what the hand
    // feels of it (feltLevelDb). Levels too close are told only against the
    // event just before, whatever its context: two alike with another felt
    // between are not side by side on the hand.
    // Accents on one buzz too close to the one before, three or more: one
    // warning for the buzz (a texture of drops or strokes is one note, as a
    // fused train is), not one per pair.
    struct TooClose {
        int event, other;
        double asked, landed;
        std::string message;
    };
    std::map<int, std::vector<TooClose>> tooCloseOnBuzz;
    for (std::size_t j = 1; j < byStart.size(); ++j) {
        const EventCheck &b = c.events[byStart[j]];
        const Accent &accentB = accents[byStart[j]];
        if (!(b.requestedLevel > 0.0) || mayNotBeFelt(b) || runOf[j] >= 0) continue;
        bool adjacent = true;
        for (std::size_t i = j; i-- > 0;) {
            const EventCheck &a = c.events[byStart[i]];
            const Accent &accentA = accents[byStart[i]];
            if (a.continuous != b.continuous || !(a.requestedLevel > 0.0) || mayNotBeFelt(a) || runOf[i] >= 0)
                continue;
            const bool previous = adjacent;
            adjacent = false;
            if (!feltAlike(accentA, accentB)) continue;
            const double asked = 20.0 * std::log10(b.requestedLevel / a.requestedLevel);
            const double landed = feltLevelDb(b, accentB) - feltLevelDb(a, accentA);
            if (tenths(std::fabs(asked)) < tenths(kMeantAlikeDb)) continue;
            if (!std::isfinite(landed)) continue;
            const bool askedApart = tenths(std::fabs(asked)) >= tenths(kDiscriminationDb);
            const std::string levels =
                name(b.index) + " asked at " + askedLevel(b) + ", " + name(a.index) + " at " + askedLevel(a) +
                (!accentB.under ? ""
                 : accentA.under == accentB.under
                     ? " (accents on " + name(accentB.under->index) + ", each felt as its step over it)"
                     : " (accents on " + name(accentB.under->index) + " and " + name(accentA.under->index) +
                           ", felt alike, each felt as its step over its buzz)");
            const std::string order = asked > 0.0 ? "above" : "below";
            const bool apart = tenths(std::fabs(landed)) >= tenths(kDiscriminationDb);
            if ((asked > 0.0) != (landed > 0.0) && apart) {
                warn(c, Rule::Indistinct, b.index, a.index, landed, kDiscriminationDb,
                     levels + format(": asked %.1f dB ", std::fabs(asked)) + order +
                         format(", felt %.1f dB ", std::fabs(landed)) + (landed > 0.0 ? "above" : "below") +
                         ": the order is reversed on the hand");
            } else if (previous && !apart) {
                const std::string message =
                    levels + format(": asked %.1f dB ", std::fabs(asked)) + order +
                    format(", felt %.1f dB apart, under the %.1f dB a hand tells apart",
                           std::fabs(landed), kDiscriminationDb) +
                    (askedApart ? "" : ", and asked closer than that") +
                    ": the two levels cannot be told apart";
                if (accentB.under && accentA.under == accentB.under)
                    tooCloseOnBuzz[accentB.under->index].push_back({b.index, a.index, asked, landed, message});
                else
                    warn(c, Rule::Indistinct, b.index, a.index, landed, kDiscriminationDb, message);
            }
            break;
        }
    }
    for (const auto &[buzz, found] : tooCloseOnBuzz) {
        if (found.size() < 3) {
            for (const TooClose &t : found)
                warn(c, Rule::Indistinct, t.event, t.other, t.landed, kDiscriminationDb, t.message);
            continue;
        }
        constexpr std::size_t kNamed = 5;
        std::string events;
        double askedLo = 1e9, askedHi = 0, landedHi = 0;
        for (std::size_t k = 0; k < found.size(); ++k) {
            if (k < kNamed) events += (k == 0 ? "" : ", ") + std::to_string(found[k].event);
            askedLo = std::min(askedLo, std::fabs(found[k].asked));
            askedHi = std::max(askedHi, std::fabs(found[k].asked));
            landedHi = std::max(landedHi, std::fabs(found[k].landed));
        }
        if (found.size() > kNamed) events += " and " + std::to_string(found.size() - kNamed) + " more";
        warn(c, Rule::Indistinct, found.front().event, found.front().other, landedHi, kDiscriminationDb,
             "events " + events + ", accents on " + name(buzz) +
                 " each felt as its step over it: asked " +
                 (tenths(askedLo) == tenths(askedHi) ? format("%.1f", askedLo)
                                                     : format("%.1f to %.1f", askedLo, askedHi)) +
                 format(" dB from the accent before, felt at most %.1f dB apart", landedHi) +
                 format(", under the %.1f dB a hand tells apart: ", kDiscriminationDb) +
                 format("%.0f accents whose levels cannot be told apart", static_cast<double>(found.size())));
    }
    std::stable_sort(c.warnings.begin(), c.warnings.end(), [](const Warning &a, const Warning &b) {
        return a.event != b.event ? a.event < b.event : a.rule < b.rule;
    });
}

}  // namespace

std::string describeEvent(int number, bool continuous, int32_t startMs) {
    return "event " + std::to_string(number) + " (" + (continuous ? "continuous" : "transient") +
           " at " + std::to_string(startMs) + " ms)";
}

std::string describeCheckedEvent(const Clip &clip, int index) {
    const ClipEvent &e = clip.events.at(static_cast<std::size_t>(index));
    return describeEvent(eventFileNumbers(clip)[static_cast<std::size_t>(index)], isContinuousType(e.type),
                         e.start);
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
    // Only the motion is read past the summary: the other channels, 20 bytes
    // a sample (38 MB on 40 s at 48 kHz), are tallied as the run goes, not kept.
    sim.motionOnly = true;
    const double settle = settleMs(*device.profile, device.motor);
    const std::vector<int> number = eventFileNumbers(clip);
    simulatorCall(device.motorName, [&] {
        const qvx_sim::Trace trace =
            qvx_sim::simulateDrive(full.samples, clip.fs, device.motor, sim, c.summary);
        const std::vector<OwnEvent> own =
            measureOwnEvents(clip, *device.profile, device.motor, full, trace, sim);
        for (std::size_t at = 0; at < own.size(); ++at) {
            const ClipEvent &e = clip.events[at];
            EventCheck ec;
            ec.index = number[at];
            ec.stored = static_cast<int>(at);
            ec.continuous = isContinuousType(e.type);
            ec.startMs = e.start;
            ec.durationMs = ec.continuous ? e.duration : 0;
            ec.requestedLevel = requestedLevel(clip, e);
            ec.figures = own[at].metrics.figures;
            if (!ec.continuous && ec.figures.peakDurationS > kMaxClickPeakDurationS)
                ec.alonePeakDurationS = clickAloneFigures(clip, e, device, sim).peakDurationS;
            ec.peakDisplacementMm = own[at].response.peakDisplacementMm;
            const OwnResponse &r = own[at].response;
            ec.othersFromMs = static_cast<int32_t>(std::llround(r.othersFrom * 1000.0 / clip.fs));
            ec.othersMs = static_cast<int32_t>(std::llround((r.othersTo - r.othersFrom) * 1000.0 / clip.fs));
            ec.othersChangeDb = r.othersChangeDb;
            ec.bareSensationLevelDb = ec.continuous ? bareSensationLevelDb(clip, e, own[at], settle, ec.figures)
                                                    : ec.figures.sensationLevelDb;
            if (ec.continuous) {
                ec.shapeCorrelation = shapeCorrelation(clip, e, own[at].response, own[at].envelope,
                                                       clip.fs, settle);
            }
            c.events.push_back(ec);
        }
        addPictures(c, clip, trace);
        return 0;
    });
    for (int i = c.eventsRendered; i < c.eventsInClip; ++i) {
        const ClipEvent &e = clip.events[static_cast<std::size_t>(i)];
        warn(c, Rule::NotPlayed, number[static_cast<std::size_t>(i)], -1, 0, 0,
             describeEvent(number[static_cast<std::size_t>(i)], isContinuousType(e.type), e.start) +
                 ": not played: the library's walk ended " +
                 (full.walk.endedAtEvent == i ? "here" : "before it") +
                 (c.walkEndReason.empty() ? "" : ": " + c.walkEndReason));
    }
    std::sort(c.events.begin(), c.events.end(),
              [](const EventCheck &a, const EventCheck &b) { return a.index < b.index; });
    applyRules(c, clip);
    if (options.spread) {
        CheckOptions once = options;
        once.spread = false;
        c.spread = checkUnitSpread(clip, clipName, device, deviceName, once, c);
    }
    return c;
}

std::string ruleCounts(const ClipCheck &check) {
    int counts[kRuleCount] = {};
    for (const Warning &w : check.warnings) ++counts[static_cast<int>(w.rule)];
    std::string text;
    for (int r = 0; r < kRuleCount; ++r) {
        if (counts[r] == 0) continue;
        text += (text.empty() ? "" : ", ") + std::to_string(counts[r]) + " " + ruleName(static_cast<Rule>(r));
    }
    return text;
}

// Leaves worst untouched when it returns false, so callers may read it only after true.
bool worstRule(const ClipCheck &check, Rule &worst) {
    if (check.warnings.empty()) return false;
    worst = check.warnings.front().rule;
    // The smallest enumerator is the worst rule, because Rule lists them by severity. The first
    // warning alone would not do: the list is sorted by event before rule.
    for (const Warning &w : check.warnings) worst = std::min(worst, w.rule);
    return true;
}

}  // namespace qvx_toolkit
