#include "android/core/calls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "android/core/clip_builder.h"
#include "android/core/perception.h"
#include "android/core/sounds.h"
#include "android/hal/vibrator_names.h"
#include "common/number_text.h"

namespace qvx_android {

namespace {

// Messages quote a value as it was typed, to six digits.
constexpr int kQuotedDigits = 6;

// T appears in no parameter, so callers have to name it, as in illegal<Clip>.
template <class T>
Outcome<T> illegal(const std::string &field, const std::string &message) {
    return Outcome<T>::refused(RefusalKind::illegalArgument, field, message);
}

std::string at(const std::string &list, std::size_t i) {
    return list + "[" + std::to_string(i) + "]";
}

// Ringtones: a pattern of buzzes at the strongest frequency, told apart by
// their count (1 to 3) and length (250 to 650 ms); played once.
Outcome<bool> addRingtone(const Vibrator &v, Timeline &t, int32_t startMs, int index,
                          double scale) {
    // Both divisions by 3 are on integers: index 7 gives 1 + 1 = 2 buzzes of 250 + 100 * 2 = 450
    // ms.
    const int buzzes = 1 + index % 3;
    const double buzzMs = 250.0 + 100.0 * (index / 3);
    const double f = v.strongestFrequencyHz;
    const double full = mapAccelerationG(v, f);
    // The weakest level used, as a share of the full acceleration at f: the clearly felt threshold
    // raised by the margin, where 20 dB is a factor of ten. If the map gives nothing at f, the
    // floor is 1, which also avoids dividing by zero.
    const double floor =
        full > 0 ? std::min(1.0, clearlyFeltG(f) * std::pow(10.0, kFloorMarginDb / 20.0) / full)
                 : 1.0;
    // The scale spans the range from the floor to full, so a light ringtone is not scaled below
    // the floor: floor 0.4 and scale 0.25 give 0.4 + 0.25 * 0.6 = 0.55.
    const double level = floor + scale * (1.0 - floor);
    for (int b = 0; b < buzzes; ++b) {
        // Later buzzes start 200 ms after t.endMs, which addEnvelope has raised at least to the
        // end of the buzz before.
        const int32_t start = b == 0 ? startMs : t.endMs + 200;
        Outcome<bool> added = addEnvelope(
            v, t, start, {{0, 0, f}, {20, level, f}, {buzzMs - 20, level, f}, {buzzMs, 0, f}},
            "effect");
        if (!added.ok()) return added;
    }
    return Outcome<bool>::of(true);
}

}  // namespace

// Values outside the enum fall to 1.0 here; addEffect refuses those it does not know before it
// asks for a scale.
double scaleOfStrength(EffectStrength s) {
    switch (s) {
        case EffectStrength::LIGHT: return 0.25;
        case EffectStrength::MEDIUM: return 0.6;
        default: return 1.0;
    }
}

Outcome<bool> addEffect(const Vibrator &v, Timeline &t, int32_t startMs, Effect effect,
                        EffectStrength strength) {
    // This check has to come before the switch, whose default case would take an unknown value for
    // a ringtone.
    if (!isKnown(effect)) {
        return Outcome<bool>::refused(RefusalKind::unsupportedOperation, "effect",
                                      "effect " + std::to_string(static_cast<int32_t>(effect)) +
                                          ": no such effect");
    }
    if (!isKnown(strength)) {
        return Outcome<bool>::refused(RefusalKind::unsupportedOperation, "strength",
                                      "strength " + std::to_string(static_cast<int>(strength)) +
                                          ": valid values LIGHT, MEDIUM, STRONG");
    }
    const double scale = scaleOfStrength(strength);
    Outcome<bool> added = Outcome<bool>::of(true);
    // Start times are relative to the effect's own start, and the outcome lands in added, which is
    // what the function returns.
    auto play = [&](int32_t start, Sound s) {
        added = addSound(v, t, startMs + start, s, levelOfScale(v, s, scale), "effect");
    };
    const int32_t id = static_cast<int32_t>(effect);
    switch (effect) {
        case Effect::CLICK: play(0, Sound::click); break;
        case Effect::DOUBLE_CLICK:
            // Onsets 100 ms apart: far enough to tell as two, close enough to be one gesture.
            play(0, Sound::click);
            // Playing on after a refusal would overwrite it in added and report success for half
            // an effect.
            if (added.ok()) play(100, Sound::click);
            break;
        case Effect::TICK: play(0, Sound::lightTick); break;
        case Effect::THUD: play(0, Sound::thud); break;
        case Effect::POP: play(0, Sound::pop); break;
        case Effect::HEAVY_CLICK: play(0, Sound::heavyClick); break;
        case Effect::TEXTURE_TICK: play(0, Sound::textureTick); break;
        default:
            // The index counts from RINGTONE_1, so the ringtone values have to be consecutive:
            // RINGTONE_1 itself gives 0, one buzz of 250 ms. An effect added to the enum needs its
            // own case above, or it lands here.
            added = addRingtone(v, t, startMs, id - static_cast<int32_t>(Effect::RINGTONE_1), scale);
            break;
    }
    return added;
}

Outcome<Clip> perform(const Vibrator &v, Effect effect, EffectStrength strength) {
    Timeline t;
    Outcome<bool> added = addEffect(v, t, 0, effect, strength);
    if (!added.ok()) return Outcome<Clip>::from(added);
    return finish(v, std::move(t), "effect");
}

namespace {

Outcome<bool> checkEntry(const Vibrator &v, const CompositeEffect &c, std::size_t i) {
    using R = Outcome<bool>;
    const std::string where = at("composite", i);
    if (!isKnown(c.primitive)) {
        return R::refused(RefusalKind::unsupportedOperation, where + ".primitive",
                          "primitive " + std::to_string(static_cast<int32_t>(c.primitive)) +
                              ": no such primitive");
    }
    if (!(c.scale >= 0.0f && c.scale <= 1.0f)) {
        return illegal<bool>(where + ".scale", "scale " + qvx_common::number(c.scale, kQuotedDigits) + ": valid range 0 to 1");
    }
    if (c.delayMs < 0 || c.delayMs > v.limits.compositionDelayMaxMs) {
        return illegal<bool>(where + ".delayMs",
                             "delay " + std::to_string(c.delayMs) + " ms: valid range 0 to " +
                                 std::to_string(v.limits.compositionDelayMaxMs));
    }
    return R::of(true);
}

}  // namespace

Outcome<bool> checkComposition(const Vibrator &v, const std::vector<CompositeEffect> &composite) {
    const Limits &lim = v.limits;
    if (composite.empty()) return illegal<bool>("composite", "an empty composition");
    if (composite.size() > static_cast<std::size_t>(lim.compositionSizeMax)) {
        return illegal<bool>("composite", std::to_string(composite.size()) +
                                              " primitives: the device composes at most " +
                                              std::to_string(lim.compositionSizeMax));
    }
    for (std::size_t i = 0; i < composite.size(); ++i) {
        Outcome<bool> checked = checkEntry(v, composite[i], i);
        if (!checked.ok()) return checked;
    }
    return Outcome<bool>::of(true);
}

Outcome<bool> addComposition(const Vibrator &v, Timeline &t, int32_t startMs,
                             const std::vector<CompositeEffect> &composite,
                             const std::vector<bool> &fromPreviousStart) {
    using R = Outcome<bool>;
    int32_t previousStart = startMs;
    t.endMs = std::max(t.endMs, startMs);
    for (std::size_t i = 0; i < composite.size(); ++i) {
        const CompositeEffect &c = composite[i];
        R checked = checkEntry(v, c, i);
        if (!checked.ok()) return checked;
        const bool fromStart = i < fromPreviousStart.size() && fromPreviousStart[i];
        const int64_t start = int64_t{fromStart ? previousStart : t.endMs} + c.delayMs;
        if (start > kMaxClipMs) {
            return illegal<bool>("composite", "starts a primitive at " + std::to_string(start) +
                                                  " ms: the device plays at most " +
                                                  std::to_string(kMaxClipMs) + " ms at once");
        }
        previousStart = static_cast<int32_t>(start);
        const std::optional<Sound> s = soundOf(c.primitive);
        if (!s) {
            t.endMs = std::max(t.endMs, previousStart);  // NOOP: its delay alone
            t.clip.playedMs = std::max(t.clip.playedMs, previousStart);
            continue;
        }
        R added = addSound(v, t, previousStart, *s, levelOfScale(v, *s, c.scale), at("composite", i));
        if (!added.ok()) return added;
    }
    return R::of(true);
}

Outcome<Clip> compose(const Vibrator &v, const std::vector<CompositeEffect> &composite) {
    const Limits &lim = v.limits;
    if (composite.empty()) return illegal<Clip>("composite", "an empty composition");
    if (composite.size() > static_cast<std::size_t>(lim.compositionSizeMax)) {
        return illegal<Clip>("composite", std::to_string(composite.size()) +
                                              " primitives: the device composes at most " +
                                              std::to_string(lim.compositionSizeMax));
    }
    Timeline t;
    Outcome<bool> added = addComposition(v, t, 0, composite, {});
    if (!added.ok()) return Outcome<Clip>::from(added);
    Outcome<Clip> done = finish(v, std::move(t), "composite");
    if (done.ok() && done.value->events.empty()) {
        // NOOPs alone: silence as long as their delays.
        done.value->totalTime = std::max(done.value->totalTime, done.value->playedMs + 1);
    }
    return done;
}

Outcome<float> setAmplitude(float amplitude) {
    if (!(amplitude > 0.0f && amplitude <= 1.0f)) {
        return illegal<float>("amplitude",
                              "amplitude " + qvx_common::number(amplitude, kQuotedDigits) + ": valid range above 0 to 1");
    }
    return Outcome<float>::of(amplitude);
}

Outcome<Clip> on(const Vibrator &v, int32_t timeoutMs, float amplitude) {
    // The amplitude is checked before the timeout, so a call wrong in both is refused for its
    // amplitude.
    const Outcome<float> a = setAmplitude(amplitude);
    if (!a.ok()) return Outcome<Clip>::from(a);
    if (timeoutMs <= 0 || timeoutMs > v.limits.onTimeoutMaxMs) {
        return illegal<Clip>("timeoutMs", "timeout " + std::to_string(timeoutMs) +
                                              " ms: valid range 1 to " +
                                              std::to_string(v.limits.onTimeoutMaxMs));
    }
    // The envelope stays at this one frequency, which also decides how far a short timeout is
    // stretched: at 150 Hz a period takes 6.67 ms, so a timeout of 1 ms plays, and is reported as,
    // 8 ms.
    const double f = v.strongestFrequencyHz;
    // The library plays at least one period; a shorter timeout plays that.
    const double ms = std::max(timeoutMs, shortestEnvelopeMs(f));
    Timeline t;
    // Two equal points make a constant envelope, which becomes a single event without curves.
    Outcome<bool> added = addEnvelope(v, t, 0, {{0, *a.value, f}, {ms, *a.value, f}}, "on");
    if (!added.ok()) return Outcome<Clip>::from(added);
    return finish(v, std::move(t), "on");
}

namespace {

// A rise from the run's start faster than the device's full attack is held
// under the line from the start's amplitude to full over that attack: a
// faster one asks more than the full drive at its top, and the library then
// scales the whole event down, so that 1.0 would settle below the map.
void holdRiseFromStart(const Vibrator &v, EnvelopeRun &run) {
    const double attack = v.fullAttackMs;
    if (!(attack > 0) || run.points.empty()) return;
    const std::vector<EnvelopePoint> &p = run.points;
    const double a0 = p[0].amplitude;
    auto cap = [&](double t) { return a0 + (1.0 - a0) * t / attack; };
    auto valueAt = [&](double t) {
        for (std::size_t i = 1; i < p.size(); ++i) {
            if (t <= p[i].timeMs) {
                const double r = p[i].timeMs > p[i - 1].timeMs
                                     ? (t - p[i - 1].timeMs) / (p[i].timeMs - p[i - 1].timeMs)
                                     : 1.0;
                return EnvelopePoint{t, p[i - 1].amplitude + r * (p[i].amplitude - p[i - 1].amplitude),
                                     p[i - 1].frequencyHz + r * (p[i].frequencyHz - p[i - 1].frequencyHz)};
            }
        }
        return EnvelopePoint{t, p.back().amplitude, p.back().frequencyHz};
    };
    const double end = std::min(attack, p.back().timeMs);
    bool over = false;
    for (const EnvelopePoint &q : p) over = over || (q.timeMs < attack && q.amplitude > cap(q.timeMs) + 1e-9);
    if (!over) return;
    // Every 2 ms over the attack: finer than the library's 5 ms curve steps.
    std::vector<EnvelopePoint> held;
    for (double t = 0; t < end; t += 2.0) {
        EnvelopePoint q = valueAt(t);
        q.amplitude = std::min(q.amplitude, cap(t));
        held.push_back(q);
    }
    EnvelopePoint last = valueAt(end);
    last.amplitude = std::min(last.amplitude, cap(end));
    held.push_back(last);
    for (const EnvelopePoint &q : p) {
        if (q.timeMs > end) held.push_back(q);
    }
    run.points = std::move(held);
}

}  // namespace

Outcome<Envelopes> pwleEnvelopes(const Vibrator &v, const std::vector<PrimitivePwle> &composite) {
    using R = Outcome<Envelopes>;
    const Limits &lim = v.limits;
    if (composite.empty()) return illegal<Envelopes>("composite", "an empty PWLE composition");
    if (composite.size() > static_cast<std::size_t>(lim.pwleCompositionSizeMax)) {
        return illegal<Envelopes>("composite", std::to_string(composite.size()) +
                                                   " segments: the device composes at most " +
                                                   std::to_string(lim.pwleCompositionSizeMax));
    }
    const double lowHz = v.frequencyMinimumHz;
    const double highHz = mapHighestHz(v);
    const double maxG = mapMaxAccelerationG(v);
    // Version 1 amplitudes are shares of the largest acceleration over all
    // frequencies, capped where the device reaches less: as a share of the
    // map at the frequency they are that times the ratio, at most 1.
    auto atFrequency = [&](double a, double f) {
        const double here = mapAccelerationG(v, f);
        return here > 0 ? std::min(1.0, a * maxG / here) : 0.0;
    };
    Envelopes e;
    EnvelopeRun run;  // the active segments since the last brake
    bool open = false;
    int64_t clock = 0;
    for (std::size_t i = 0; i < composite.size(); ++i) {
        const std::string where = at("composite", i);
        if (const BrakingPwle *b = std::get_if<BrakingPwle>(&composite[i])) {
            if (b->braking != Braking::NONE) {
                return R::refused(RefusalKind::unsupportedOperation, where + ".braking",
                                  "braking " + std::to_string(static_cast<int32_t>(b->braking)) +
                                      ": the device supports NONE only");
            }
            if (b->duration < 0 || b->duration > lim.pwlePrimitiveDurationMaxMs) {
                return illegal<Envelopes>(where + ".duration",
                                          "duration " + std::to_string(b->duration) +
                                              " ms: valid range 0 to " +
                                              std::to_string(lim.pwlePrimitiveDurationMaxMs));
            }
            if (open) e.runs.push_back(std::move(run));
            run = {};
            open = false;
            clock += b->duration;
            continue;
        }
        const ActivePwle &a = std::get<ActivePwle>(composite[i]);
        for (const auto &[value, name] : {std::pair{a.startAmplitude, "startAmplitude"},
                                          std::pair{a.endAmplitude, "endAmplitude"}}) {
            if (!(value >= 0.0f && value <= 1.0f)) {
                return illegal<Envelopes>(where + "." + name,
                                          qvx_common::number(value, kQuotedDigits) + ": valid range 0 to 1");
            }
        }
        for (const auto &[value, name] : {std::pair{a.startFrequency, "startFrequency"},
                                          std::pair{a.endFrequency, "endFrequency"}}) {
            if (!(value >= lowHz - 0.01 && value <= highHz + 0.01)) {
                return illegal<Envelopes>(where + "." + name,
                                          qvx_common::number(value, kQuotedDigits) + " Hz: the device plays " +
                                              qvx_common::number(lowHz, kQuotedDigits) + " to " + qvx_common::number(highHz, kQuotedDigits) + " Hz");
            }
        }
        if (a.duration <= 0 || a.duration > lim.pwlePrimitiveDurationMaxMs) {
            return illegal<Envelopes>(where + ".duration",
                                      "duration " + std::to_string(a.duration) +
                                          " ms: valid range 1 to " +
                                          std::to_string(lim.pwlePrimitiveDurationMaxMs));
        }
        if (!open) run.startMs = clock;
        open = true;
        const double from = static_cast<double>(clock - run.startMs);
        // Cut into short ramps: the cap and the ratio change with frequency.
        const int steps = std::max(1, a.duration / 5);
        for (int k = 0; k <= steps; ++k) {
            const double r = static_cast<double>(k) / steps;
            const double f = a.startFrequency + r * (a.endFrequency - a.startFrequency);
            const double amp = a.startAmplitude + r * (a.endAmplitude - a.startAmplitude);
            run.points.push_back({from + r * a.duration, atFrequency(amp, f), f});
        }
        clock += a.duration;
    }
    if (open) e.runs.push_back(std::move(run));
    for (EnvelopeRun &r : e.runs) holdRiseFromStart(v, r);
    e.lengthMs = clock;
    return R::of(std::move(e));
}

namespace {

// Places checked envelopes on one clip, refused when they pass the library's clip.
Outcome<Clip> placeEnvelopes(const Vibrator &v, const Envelopes &e, const std::string &field,
                             bool lengthIsPlayed) {
    if (e.lengthMs > kMaxClipMs) {
        return illegal<Clip>(field, "lasts " + std::to_string(e.lengthMs) +
                                        " ms: the device plays at most " +
                                        std::to_string(kMaxClipMs) + " ms at once");
    }
    Timeline t;
    for (const EnvelopeRun &run : e.runs) {
        Outcome<bool> added = addEnvelope(v, t, static_cast<int32_t>(run.startMs), run.points, field);
        if (!added.ok()) return Outcome<Clip>::from(added);
    }
    if (lengthIsPlayed) {
        t.clip.playedMs = std::max(t.clip.playedMs, static_cast<int32_t>(e.lengthMs));
    }
    return finish(v, std::move(t), field);
}

}  // namespace

Outcome<Clip> composePwle(const Vibrator &v, const std::vector<PrimitivePwle> &composite) {
    const Outcome<Envelopes> e = pwleEnvelopes(v, composite);
    if (!e.ok()) return Outcome<Clip>::from(e);
    // Braking is silence the call still lasts.
    return placeEnvelopes(v, *e.value, "composite", true);
}

Outcome<Envelopes> pwleV2Envelopes(const Vibrator &v, const CompositePwleV2 &composite) {
    const Limits &lim = v.limits;
    const auto &points = composite.pwlePrimitives;
    if (points.empty()) return illegal<Envelopes>("pwlePrimitives", "an empty envelope");
    if (points.size() > static_cast<std::size_t>(lim.pwleV2CompositionSizeMax)) {
        return illegal<Envelopes>("pwlePrimitives",
                                  std::to_string(points.size()) +
                                      " points: the device composes at most " +
                                      std::to_string(lim.pwleV2CompositionSizeMax));
    }
    EnvelopeRun run;
    int64_t clock = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PwleV2Primitive &p = points[i];
        const std::string where = at("pwlePrimitives", i);
        // The first point may sit at 0 ms: it then gives the start itself.
        const int32_t shortest = i == 0 ? 0 : lim.pwleV2PrimitiveDurationMinMs;
        if (p.timeMillis < shortest || p.timeMillis > lim.pwleV2PrimitiveDurationMaxMs ||
            (i == 0 && p.timeMillis > 0 && p.timeMillis < lim.pwleV2PrimitiveDurationMinMs)) {
            return illegal<Envelopes>(where + ".timeMillis",
                                      "time " + std::to_string(p.timeMillis) + " ms: valid range " +
                                          std::to_string(lim.pwleV2PrimitiveDurationMinMs) + " to " +
                                          std::to_string(lim.pwleV2PrimitiveDurationMaxMs) +
                                          (i == 0 ? " (or 0 for the start)" : ""));
        }
        if (!(p.amplitude >= 0.0f && p.amplitude <= 1.0f)) {
            return illegal<Envelopes>(where + ".amplitude",
                                      "amplitude " + qvx_common::number(p.amplitude, kQuotedDigits) + ": valid range 0 to 1");
        }
        if (!(p.frequencyHz >= mapLowestHz(v) - 0.01 && p.frequencyHz <= mapHighestHz(v) + 0.01)) {
            return illegal<Envelopes>(where + ".frequencyHz",
                                      "frequency " + qvx_common::number(p.frequencyHz, kQuotedDigits) +
                                          " Hz: the device plays " + qvx_common::number(mapLowestHz(v), kQuotedDigits) +
                                          " to " + qvx_common::number(mapHighestHz(v), kQuotedDigits) + " Hz");
        }
        // Envelopes start from rest at the first point's frequency.
        if (i == 0 && p.timeMillis > 0) run.points.push_back({0, 0, p.frequencyHz});
        clock += p.timeMillis;
        run.points.push_back({static_cast<double>(clock), p.amplitude, p.frequencyHz});
    }
    holdRiseFromStart(v, run);
    Envelopes e;
    e.runs.push_back(std::move(run));
    e.lengthMs = clock;
    return Outcome<Envelopes>::of(std::move(e));
}

Outcome<Clip> composePwleV2(const Vibrator &v, const CompositePwleV2 &composite) {
    const Outcome<Envelopes> e = pwleV2Envelopes(v, composite);
    if (!e.ok()) return Outcome<Clip>::from(e);
    // A trailing fall to 0 plays no drive: the played length is the drive's.
    return placeEnvelopes(v, *e.value, "pwlePrimitives", false);
}

// Reads the duration from the device's sound table, which is indexed by the value of Sound, so the
// table has to keep the order of that enum. A primitive without a sound lasts 0 ms.
Outcome<int32_t> getPrimitiveDuration(const Vibrator &v, CompositePrimitive p) {
    if (!isKnown(p)) {
        return Outcome<int32_t>::refused(RefusalKind::unsupportedOperation, "primitive",
                                         "primitive " + std::to_string(static_cast<int32_t>(p)) +
                                             ": no such primitive");
    }
    const std::optional<Sound> s = soundOf(p);
    return Outcome<int32_t>::of(s ? v.sounds[static_cast<int>(*s)].durationMs : 0);
}

// Counting up like this needs effect values that run from 0 without gaps. The list is the same for
// each device.
std::vector<Effect> getSupportedEffects(const Vibrator &) {
    std::vector<Effect> all;
    for (int32_t i = 0; i < kEffectCount; ++i) all.push_back(static_cast<Effect>(i));
    return all;
}

// Primitive values have to run from 0 without gaps as well.
std::vector<CompositePrimitive> getSupportedPrimitives(const Vibrator &) {
    std::vector<CompositePrimitive> all;
    for (int32_t i = 0; i < kPrimitiveCount; ++i) all.push_back(static_cast<CompositePrimitive>(i));
    return all;
}

// Has to agree with composePwle, which refuses any other braking.
std::vector<Braking> getSupportedBraking(const Vibrator &) { return {Braking::NONE}; }

}  // namespace qvx_android
