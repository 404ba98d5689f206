#include "android/xml/vibration_clip.h"

#include <algorithm>
#include <cmath>

#include "android/core/calls.h"
#include "android/core/clip_builder.h"
#include "android/core/perception.h"
#include "android/hal/vibrator_names.h"

namespace qvx_android {

namespace {

// Thrown inside this file only; clipOfDocument returns it as a value.
struct Unplayable {
    XmlProblem problem;
    bool deviceDependent;  // the file is fine, this device cannot play it
};

[[noreturn]] void unplayable(int line, const Refusal &r, bool deviceDependent = false) {
    throw Unplayable{{line, r.field, r.message}, deviceDependent};
}

// Predefined effects in a file carry no strength: the platform's default.
constexpr EffectStrength kFileStrength = EffectStrength::MEDIUM;

// The band a basic envelope's sharpness spans: from the first frequency
// (going up) at which the device is felt clearly to the next at which it no
// longer is, else the whole map.
std::pair<double, double> sharpnessBand(const Vibrator &v) {
    const auto &map = v.frequencyToOutputAccelerationMap;
    std::size_t from = map.size();
    for (std::size_t i = 0; i < map.size(); ++i) {
        if (map[i].maxOutputAccelerationGs >= clearlyFeltG(map[i].frequencyHz)) {
            from = i;
            break;
        }
    }
    if (from == map.size()) return {mapLowestHz(v), mapHighestHz(v)};
    // Stops at the last entry still above the threshold, and that entry is the upper edge: felt
    // from 100 through 200 Hz and no longer at 201, the band is 100 to 200.
    std::size_t to = from;
    while (to + 1 < map.size() &&
           map[to + 1].maxOutputAccelerationGs > clearlyFeltG(map[to + 1].frequencyHz))
        ++to;
    // A single felt entry would give a band of no width, with every sharpness at one frequency.
    if (to == from) return {mapLowestHz(v), mapHighestHz(v)};
    return {map[from].frequencyHz, map[to].frequencyHz};
}

// Holds the state of one clip under construction. Its parts add to the same time line, whose endMs
// tells the callers where the next part may start. A Player serves one clip, since finishing it
// moves the time line out.
struct Player {
    const Vibrator &v;
    Timeline t;
    std::vector<std::string> notes;
    bool notedDefault = false;

    // Joins neighbouring entries that vibrate into one envelope at the strongest frequency, and
    // breaks it at silence. Starting at 100, entries of 10 ms at 255, 20 ms at 51 and 5 ms at 0
    // give one run from 100 with points at 0 and 10 ms of level 1, then at 10 and 30 ms of level
    // 0.2, and the clock ends at 135.
    void waveform(int32_t start, const EffectPart &p) {
        if (p.repeatFrom) {
            notes.push_back("line " + std::to_string(p.line) +
                            ": the waveform's repeating entries are played once");
        }
        const double f = v.strongestFrequencyHz;
        int64_t clock = start;
        std::vector<EnvelopePoint> run;
        int64_t runStart = 0;
        int runLine = p.line;
        // Hands the gathered run to the time line and empties it for the next. A run shorter than
        // one period is stretched by moving its last point alone, so the entries before the last
        // keep their lengths.
        auto flush = [&] {
            if (run.empty()) return;
            const int32_t shortest = shortestEnvelopeMs(f);
            if (run.back().timeMs < shortest) {
                notes.push_back("line " + std::to_string(runLine) + ": " +
                                std::to_string(static_cast<int>(run.back().timeMs)) +
                                " ms of vibration played over " + std::to_string(shortest) +
                                " ms, one period, the shortest the device plays");
                run.back().timeMs = shortest;
            }
            const Outcome<bool> added =
                addEnvelope(v, t, static_cast<int32_t>(runStart), run, "waveform-entry");
            if (!added.ok()) unplayable(runLine, added.refusal);
            run.clear();
        };
        for (const WaveformEntry &e : p.waveform) {
            if (clock + e.durationMs > kMaxClipMs) {
                unplayable(e.line, {RefusalKind::illegalArgument, "waveform-entry.durationMs",
                                    "the waveform lasts past the device's " +
                                        std::to_string(kMaxClipMs) + " ms"});
            }
            // A vibrating entry of 0 ms adds nothing and leaves the run unbroken; an entry of
            // amplitude 0 ends the run even when it lasts 0 ms.
            if (e.amplitude == 0 || e.durationMs == 0) {
                if (e.amplitude == 0) flush();
                clock += e.durationMs;
                continue;
            }
            if (e.amplitude < 0 && !notedDefault) {
                notes.push_back("line " + std::to_string(e.line) +
                                ": amplitude \"default\" plays at full amplitude");
                notedDefault = true;
            }
            const double a = e.amplitude < 0 ? 1.0 : e.amplitude / 255.0;
            if (run.empty()) runStart = clock, runLine = e.line;
            const double from = static_cast<double>(clock - runStart);
            // Two points at one level keep the entry flat. The next entry's first point falls at
            // the same time as this one's last, which makes the change of level a step.
            run.push_back({from, a, f});
            run.push_back({from + e.durationMs, a, f});
            clock += e.durationMs;
        }
        flush();
        // The clock includes silence at the end, so a part placed at endMs waits for it.
        t.endMs = std::max<int64_t>(t.endMs, clock);
        t.clip.playedMs = std::max<int64_t>(t.clip.playedMs, clock);
    }

    // Builds the points as offsets from start, with a silent point put before the file's own, so
    // e.points[i] lands at index i + 1. e.points must not be empty, as its first entry may supply
    // the starting frequency.
    void envelope(int32_t start, const EffectPart &p, bool deviceChoice) {
        const Envelope &e = p.envelope;
        std::vector<EnvelopePoint> points;
        const auto band = sharpnessBand(v);
        // Sharpness runs linearly over the band: from 100 to 200 Hz, 0.25 gives 125 Hz.
        auto hzOf = [&](double second) {
            return e.basic ? band.first + second * (band.second - band.first) : second;
        };
        auto amplitudeOf = [&](double first, double hz) {
            if (!e.basic) return first;
            // Intensity 0 is off; above it, from clearly felt to the map's level.
            const double full = mapAccelerationG(v, hz);
            // With 2 g possible and 0.5 g clearly felt, intensity 0.5 gives (0.5 + 0.5 * 1.5) / 2
            // = 0.625. Where the device cannot reach the clearly felt level, felt equals full and
            // an intensity above 0 gives 1. The test on full also avoids a division by zero.
            if (!(first > 0) || !(full > 0)) return 0.0;
            const double felt = std::min(full, clearlyFeltG(hz));
            return std::clamp((felt + first * (full - felt)) / full, 0.0, 1.0);
        };
        const double initial = hzOf(e.initial ? *e.initial : e.points[0].second);
        points.push_back({0, 0, initial});
        double clock = 0;
        for (const ControlPoint &c : e.points) {
            clock += static_cast<double>(c.durationMs);
            if (start + clock > kMaxClipMs) {
                unplayable(c.line, {RefusalKind::illegalArgument, "control-point",
                                    "the envelope lasts past the device's " +
                                        std::to_string(kMaxClipMs) + " ms"});
            }
            const double hz = hzOf(c.second);
            points.push_back({clock, amplitudeOf(c.first, hz), hz});
        }
        const Outcome<bool> added = addEnvelope(v, t, start, points, "control-point");
        if (!added.ok()) {
            // Name the file's point: the envelope's points follow the file's, after its start.
            const std::string &f = added.refusal.field;
            const std::size_t open = f.find('['), close = f.find(']');
            int line = p.line;
            std::string field = f;
            if (open != std::string::npos && close != std::string::npos) {
                const std::size_t i = std::stoul(f.substr(open + 1, close - open - 1));
                if (i >= 1 && i <= e.points.size()) line = e.points[i - 1].line;
                if (i == 0 && !e.initial) line = e.points[0].line;  // the start takes its value
                field = (e.basic ? "control-point.sharpness" : "control-point.frequencyHz");
                if (f.find("amplitude") != std::string::npos) field = "control-point.amplitude";
            }
            // deviceChoice is set for a vibration-select, so an envelope refused there passes the
            // turn to the next alternative.
            unplayable(line, {added.refusal.kind, field, added.refusal.message},
                       deviceChoice || f.find("frequency") != std::string::npos);
        }
    }

    void part(int32_t start, const EffectPart &p, bool deviceChoice) {
        switch (p.kind) {
            case PartKind::waveform: waveform(start, p); return;
            case PartKind::predefined: {
                const Outcome<bool> added = addEffect(v, t, start, p.predefined, kFileStrength);
                if (!added.ok()) unplayable(p.line, added.refusal);
                return;
            }
            case PartKind::primitives: {
                // Parallel lists: entry i of both describes primitive i of the file, so an index
                // in a refusal leads back to a line.
                std::vector<CompositeEffect> composite;
                std::vector<bool> fromStart;
                for (const PrimitiveEntry &e : p.primitives) {
                    composite.push_back({e.delayMs, e.primitive, e.scale});
                    fromStart.push_back(e.fromPreviousStart);
                }
                const Outcome<bool> added = addComposition(v, t, start, composite, fromStart);
                if (!added.ok()) {
                    const std::string &f = added.refusal.field;
                    const std::size_t open = f.find('[');
                    // stoul stops at the closing bracket. A field without an index counts as 0,
                    // which picks the first primitive's line.
                    const std::size_t i = open == std::string::npos ? 0 : std::stoul(f.substr(open + 1));
                    unplayable(i < p.primitives.size() ? p.primitives[i].line : p.line,
                               {added.refusal.kind, "primitive-effect", added.refusal.message});
                }
                return;
            }
            case PartKind::envelope: envelope(start, p, deviceChoice); return;
            case PartKind::vendor:
                notes.push_back("line " + std::to_string(p.line) +
                                ": vendor effect not played: its data is for another device's "
                                "service");
                // Elsewhere the clip goes on without the effect. In a vibration-select it has to
                // fail, or an empty clip would win over an alternative the device can play.
                if (deviceChoice) {
                    unplayable(p.line, {RefusalKind::unsupportedOperation, "vendor-effect",
                                        "a vendor effect"},
                               true);
                }
                return;
        }
    }

    void effect(const VibrationEffect &e, bool deviceChoice) {
        if (e.preamble) part(0, *e.preamble, deviceChoice);
        if (e.repeating) {
            notes.push_back("line " + std::to_string(e.line) +
                            ": repeating-effect: its repeating part is played once");
        }
        part(e.preamble ? t.endMs : 0, e.part, deviceChoice);
    }
};

Clip finished(Player &p, const std::optional<int64_t> &lengthMs) {
    Outcome<Clip> done = finish(p.v, std::move(p.t), "document");
    if (!done.ok()) unplayable(0, done.refusal);
    if (lengthMs && *lengthMs > done.value->playedMs) {
        if (*lengthMs + 1 > kMaxClipMs) {
            unplayable(0, {RefusalKind::illegalArgument, "hapticEffect.durationMillis",
                           "longer than the device's " + std::to_string(kMaxClipMs) + " ms"});
        }
        done.value->playedMs = static_cast<int32_t>(*lengthMs);
        done.value->totalTime =
            std::max(done.value->totalTime, static_cast<int32_t>(*lengthMs + 1));
    }
    return *done.value;
}

}  // namespace

DocumentPlaying clipOfDocument(const Vibrator &v, const VibrationDocument &d) {
    DocumentPlaying out;
    try {
        if (d.format == VibrationFormat::hapticPatternV2) {
            Player p{v, {}, {}, false};
            for (const HapticEvent &ev : d.events) {
                if (ev.startTimeMillis < p.t.endMs) {
                    throw Unplayable{{ev.line, "event.startTimeMillis",
                                      std::to_string(ev.startTimeMillis) +
                                          " ms: the previous event plays until " +
                                          std::to_string(p.t.endMs) + " ms; events must not overlap"},
                                     false};
                }
                if (ev.startTimeMillis > kMaxClipMs) {
                    throw Unplayable{{ev.line, "event.startTimeMillis",
                                      "past the device's " + std::to_string(kMaxClipMs) + " ms"},
                                     false};
                }
                p.part(static_cast<int32_t>(ev.startTimeMillis), ev.part, false);
            }
            if (d.repetitions == -1) {
                p.notes.push_back("hapticEffect repetitions=\"-1\": played once");
            }
            DocumentClip c{finished(p, d.durationMillis), p.notes};
            out.played = std::move(c);
            return out;
        }
        const bool select = d.format == VibrationFormat::vibrationSelect;
        for (std::size_t i = 0; i < d.effects.size(); ++i) {
            Player p{v, {}, {}, false};
            try {
                p.effect(d.effects[i], select);
                DocumentClip c{finished(p, std::nullopt), p.notes};
                if (select) {
                    c.notes.insert(c.notes.begin(),
                                   "vibration-select: alternative " + std::to_string(i + 1) +
                                       " of " + std::to_string(d.effects.size()) +
                                       " is the first this device plays");
                }
                out.played = std::move(c);
                return out;
            } catch (const Unplayable &u) {
                if (!select || !u.deviceDependent) throw;
            }
        }
        out.problem = {d.line, "vibration-select",
                       d.effects.empty() ? "holds no vibration-effect: nothing plays"
                                         : "this device plays none of its alternatives"};
    } catch (const Unplayable &u) {
        out.problem = u.problem;
    }
    return out;
}

}  // namespace qvx_android
