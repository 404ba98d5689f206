// Clips made from sounds whose answer is known: the transients land on the
// onsets, the continuous layer follows the envelope and the brightness, and
// sounds with nothing to feel are refused.
#include "toolkit/audio/clip_from_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "toolkit/audio/band_filter.h"
#include "toolkit/audio/channel_mix.h"
#include "toolkit/audio/sound_file.h"
#include "toolkit/audio/sound_frames.h"
#include "toolkit/check/check_rules.h"
#include "toolkit/clip/input_error.h"
#include "test_sounds.h"

using namespace qvx_toolkit;
using namespace qvx_test_sounds;

namespace {

// The name "sound" given here heads the messages that the refusal tests search for. The report is
// dropped, so a test that needs notes or warnings calls clipFromAudio itself.
Clip make(const std::vector<float> &s, int32_t rate, const AudioClipOptions &o = {}) {
    ImportReport report;
    return clipFromAudio(s.data(), s.size(), rate, o, "sound", report);
}

// Keeps the clip's own order without sorting, so tests that pair the i-th transient with the i-th
// onset also rely on transients being stored by start time.
std::vector<ClipEvent> ofType(const Clip &c, int32_t type) {
    std::vector<ClipEvent> out;
    for (const auto &e : c.events) {
        if (e.type == type) out.push_back(e);
    }
    return out;
}

// The value the library reads at t: the last curve whose open span holds t,
// linearly interpolated.
bool curveValueAt(const std::vector<Curve> &curves, double t, double &value) {
    bool found = false;
    for (const auto &c : curves) {
        // Both ends are excluded: a curve from 100 to 200 ms answers for 101 to 199 only. Two
        // pieces that merely touch at 200 would leave 200 without a value.
        if (!(c.front().time < t && t < c.back().time)) continue;
        for (std::size_t i = 1; i < c.size(); ++i) {
            // The first point at or after t ends the segment. The point before it lies strictly
            // earlier, so the division is never by zero. With (100, 20) and (200, 60), t = 150
            // gives along = 0.5 and a value of 40.
            if (t <= c[i].time) {
                const double along = (t - c[i - 1].time) / (c[i].time - c[i - 1].time);
                value = c[i - 1].value + along * (c[i].value - c[i - 1].value);
                break;
            }
        }
        // The search goes on after a hit, so a later curve that also spans t overwrites the value.
        found = true;
    }
    return found;
}

// Pearson correlation, which ignores scale and offset: a curve in percent can be held against an
// envelope from 0 to 1. Both inputs need the same length. A constant or empty input gives 0/0, and
// the resulting NaN fails the comparison made on it.
double correlation(const std::vector<double> &a, const std::vector<double> &b) {
    const double n = static_cast<double>(a.size());
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ma += a[i] / n;
        mb += b[i] / n;
    }
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return sab / std::sqrt(saa * sbb);
}

// Turns a refusal into its text. An accepted sound yields "(accepted)", which contains none of the
// expected messages and so fails the search; an exception that is not an InputError escapes and
// fails the test.
std::string refusal(const std::vector<float> &s, int32_t rate, const AudioClipOptions &o = {}) {
    try {
        make(s, rate, o);
    } catch (const InputError &e) {
        return e.what();
    }
    return "(accepted)";
}

}  // namespace

TEST(ClipFromAudio, ClickTrainGivesOneTransientPerClickWithinFiveMs) {
    // The gaps run from 80 to 323 ms. All eight clicks are expected back under the default
    // options, so a default minimum gap much above 80 ms would break this test.
    const std::vector<double> clicksMs = {80, 215, 390, 470, 655, 900, 1010, 1333};
    struct Case {
        int32_t rate;
        float hiss;  // noise amplitude under the clicks
    };
    for (const Case &c : {Case{48000, 0}, Case{44100, 0.003f}, Case{16000, 0}, Case{96000, 0.002f}}) {
        SCOPED_TRACE(::testing::Message() << c.rate << " Hz, hiss " << c.hiss);
        const int32_t rate = c.rate;
        std::vector<float> s = silence(1.5, rate);
        for (double t : clicksMs) addClick(s, rate, t, 0.8f);
        addNoise(s, c.hiss);
        const Clip clip = make(s, rate);
        const auto transients = ofType(clip, kTypeTransient);
        // Must stop on a wrong count, because the loop below indexes the transients by click
        // number.
        ASSERT_EQ(transients.size(), clicksMs.size());
        for (std::size_t i = 0; i < clicksMs.size(); ++i) {
            EXPECT_NEAR(transients[i].start, clicksMs[i], 5.0) << "click " << i;
        }
        EXPECT_TRUE(ofType(clip, kTypeContinuous).empty()) << "a click is not a sustained sound";
    }
}

TEST(ClipFromAudio, PlucksUnderAHissOrATuneGiveTheirOnsets) {
    const int32_t rate = 48000;
    std::vector<double> starts;
    std::vector<float> plucks = silence(8.0, rate);
    double t = 0.05;
    for (int i = 0; t < 7.7; ++i) {
        addPluck(plucks, rate, t, 0.15 + 0.05 * (i % 4), 110.0 * (1 + i % 7), 0.3f + 0.1f * (i % 5));
        starts.push_back(t * 1000.0);
        t += 0.23 + 0.07 * (i % 5);
    }
    // Under a tone the plucks beat with it: where a ring decays through the
    // tone's level, each swell of the beat is a pulse of the level as deep
    // as a hit, and the hit's own peak comes where ring and tone add, up to
    // a beat after the attack. Under a hiss, nothing of that.
    std::vector<float> hiss = plucks, tone = plucks;
    addNoise(hiss, 0.03f);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] += 0.2f * static_cast<float>(std::sin(2 * M_PI * 523.0 * static_cast<double>(i) / rate));
    }
    struct Case {
        const char *what;
        const std::vector<float> &sound;
        std::size_t missedAtMost, extraAtMost;
        double withinMs;
    };
    for (const Case &c : {Case{"hiss", hiss, 0, 0, 5.0}, Case{"tone", tone, 2, 15, 15.0}}) {
        SCOPED_TRACE(c.what);
        AudioClipOptions o;
        o.layers = AudioLayers::TransientsOnly;
        const auto found = ofType(make(c.sound, rate, o), kTypeTransient);
        std::size_t hits = 0;
        for (double s : starts) {
            hits += std::any_of(found.begin(), found.end(),
                                [&](const ClipEvent &e) { return std::fabs(e.start - s) <= c.withinMs; });
        }
        EXPECT_GE(hits + c.missedAtMost, starts.size());
        EXPECT_LE(found.size(), hits + c.extraAtMost);
    }
}

TEST(ClipFromAudio, SwellAndFadeToneGivesAnIntensityCurveFollowingItsEnvelope) {
    const int32_t rate = 48000;
    const double start = 0.3, length = 1.6;
    std::vector<float> s = silence(2.2, rate);
    addSwellTone(s, rate, start, length, 220.0, 0.7f);
    const Clip clip = make(s, rate);
    const auto continuous = ofType(clip, kTypeContinuous);
    ASSERT_EQ(continuous.size(), 1u);
    const ClipEvent &e = continuous[0];
    // The event stays at full intensity; the rise and fall are looked for in the curve alone.
    EXPECT_EQ(e.intensity, 100);
    std::vector<double> curve, envelope;
    // Begins one past the start and stops before the end, since curveValueAt has no value at a
    // curve's end points. Every millisecond between must be covered, so a hole between curve
    // pieces fails here.
    for (int32_t t = e.start + 1; t < e.start + e.duration; ++t) {
        double v = 0;
        ASSERT_TRUE(curveValueAt(clip.intensityCurves, t, v)) << "no curve at " << t << " ms";
        curve.push_back(v);
        envelope.push_back(swellEnvelope(t / 1000.0, start, length));
    }
    EXPECT_GE(correlation(curve, envelope), 0.95);
    EXPECT_GT(*std::max_element(curve.begin(), curve.end()), 95.0) << "its loudest is 100 %";
    // The event covers most of the swell: it starts within the first quarter.
    EXPECT_LT(e.start, (start + length / 4) * 1000.0);
    // The two bounds are 700 and 1500 ms, where the raised cosine passes half its peak on the way
    // up and on the way down.
    EXPECT_GT(e.start + e.duration, (start + length * 3 / 4) * 1000.0);
}

TEST(ClipFromAudio, LevelLagsTheSoundAndNeverLeadsIt) {
    // A tone from 300 to 800 ms: the level is that of the sound heard up to
    // each moment. Half a smoothing before the tone it is not yet half way
    // (a centred window would hold half the tone's energy there, intensity
    // 84 %), half a smoothing after the tone it still is, and it is full a
    // smoothing and a frame after the tone starts.
    const int32_t rate = 48000;
    std::vector<float> s = silence(1.2, rate);
    for (std::size_t i = 300 * 48; i < 800 * 48; ++i) {
        s[i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 220.0 * static_cast<double>(i) / rate));
    }
    for (const double smoothing : {20.0, 40.0}) {
        SCOPED_TRACE(smoothing);
        AudioClipOptions o;
        o.layers = AudioLayers::ContinuousOnly;
        o.smoothingMs = smoothing;
        const Clip clip = make(s, rate, o);
        double v = 0;
        EXPECT_TRUE(!curveValueAt(clip.intensityCurves, 300 - smoothing / 2, v) || v < 50.0) << v;
        ASSERT_TRUE(curveValueAt(clip.intensityCurves, 800 + smoothing / 2, v));
        EXPECT_GT(v, 75.0);
        ASSERT_TRUE(curveValueAt(clip.intensityCurves, 300 + smoothing + kFrameMs, v));
        EXPECT_GT(v, 95.0);
    }
}

TEST(ClipFromAudio, BrighterSoundGivesHigherSharpness) {
    const int32_t rate = 48000;
    // Start, decay and amplitude are the same for every call, so a difference between the clips
    // comes from the pitch alone.
    auto pluck = [&](double hz) {
        std::vector<float> s = silence(1.2, rate);
        addPluck(s, rate, 0.2, 0.25, hz, 0.8f);
        return make(s, rate);
    };
    const Clip dull = pluck(200.0), bright = pluck(2500.0);
    const auto dullT = ofType(dull, kTypeTransient), brightT = ofType(bright, kTypeTransient);
    ASSERT_EQ(dullT.size(), 1u);
    ASSERT_EQ(brightT.size(), 1u);
    EXPECT_GT(brightT[0].sharpness, dullT[0].sharpness + 20);
    double dullS = 0, brightS = 0;
    // 400 ms is 200 ms after the attack, when a decay of 0.25 s has left about 45 % of the level,
    // so the sustained part of the note is what gets read.
    ASSERT_TRUE(curveValueAt(dull.sharpnessCurves, 400, dullS));
    ASSERT_TRUE(curveValueAt(bright.sharpnessCurves, 400, brightS));
    EXPECT_GT(brightS, dullS + 20);
    // The intensity is the same for both: only the brightness differs.
    EXPECT_NEAR(brightT[0].intensity, dullT[0].intensity, 5);
}

TEST(ClipFromAudio, LouderOnsetGivesStrongerTransient) {
    const int32_t rate = 48000;
    std::vector<float> s = silence(1.0, rate);
    addClick(s, rate, 200, 0.25f);
    addClick(s, rate, 500, 0.9f);
    addClick(s, rate, 800, 0.5f);
    const auto t = ofType(make(s, rate), kTypeTransient);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_LT(t[0].intensity, t[2].intensity);
    EXPECT_LT(t[2].intensity, t[1].intensity);
    EXPECT_EQ(t[1].intensity, 100) << "the loudest onset is the sound's peak";
    // Output (the intensity squared) follows loudness, pressure to the 0.6:
    // 0.46 for a click 11 dB under the loudest, where its level ratio is 0.28.
    for (std::size_t i : {0u, 2u}) {
        const double ratio = (i == 0 ? 0.25 : 0.5) / 0.9;
        EXPECT_NEAR(t[i].intensity, 100.0 * std::pow(ratio, 0.3), 1.5) << "click " << i;
    }
}

// The level a file holds follows the sound's linear RMS within the range a
// designer draws: a .haptic amplitude (the intensity squared) is the level
// against the loudest smoothed level, a wider span is fitted into that
// range, a steady tone of any pitch holds 100 % throughout, and an offset
// changes nothing.
TEST(ClipFromAudio, LevelFollowsTheLinearRms) {
    const int32_t rate = 48000;
    auto amplitudeAt = [](const Clip &c, double ms) {
        double v = 0;
        EXPECT_TRUE(curveValueAt(c.intensityCurves, ms, v)) << "no curve at " << ms << " ms";
        return (v / 100.0) * (v / 100.0);
    };
    auto twoTones = [rate](double underDb) {
        std::vector<float> s = silence(1.5, rate);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            const double a = t < 0.5 ? 0.8 : 0.8 * std::pow(10.0, -underDb / 20.0);
            s[i] = static_cast<float>(a * std::sin(2 * M_PI * 200.0 * t));
        }
        return s;
    };
    // 20 dB under: linear (0.1, not its square); 34 dB under: 25 dB under
    // (0.056), not 0.02, and far from its square.
    for (const auto &[underDb, amplitude] : {std::pair{20.0, 0.1}, std::pair{34.0, std::pow(10.0, -25.0 / 20.0)}}) {
        SCOPED_TRACE(::testing::Message() << "a tone " << underDb << " dB under a loud one");
        const Clip c = make(twoTones(underDb), rate);
        EXPECT_NEAR(amplitudeAt(c, 250), 1.0, 0.02);
        EXPECT_NEAR(amplitudeAt(c, 1000), amplitude, 0.004);
    }
    const std::vector<float> s = twoTones(34.0);
    const Clip two = make(s, rate);

    for (double hz : {40.0, 150.0, 1000.0}) {
        SCOPED_TRACE(::testing::Message() << "steady tone of " << hz << " Hz");
        std::vector<float> tone = silence(1.0, rate);
        for (std::size_t i = 0; i < tone.size(); ++i) {
            tone[i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * hz * static_cast<double>(i) / rate));
        }
        for (const double smoothing : {0.0, 15.0}) {
            AudioClipOptions o;
            o.smoothingMs = smoothing;
            const Clip c = make(tone, rate, o);
            for (double ms = 50; ms < 950; ms += 7) EXPECT_GE(amplitudeAt(c, ms), 0.98) << ms << " ms";
        }
    }

    std::vector<float> offset = s;
    for (float &x : offset) x += 0.3f;
    const Clip shifted = make(offset, rate);
    ASSERT_EQ(shifted.events.size(), two.events.size());
    for (std::size_t i = 0; i < two.events.size(); ++i) {
        EXPECT_EQ(shifted.events[i].start, two.events[i].start);
        EXPECT_EQ(shifted.events[i].duration, two.events[i].duration);
        EXPECT_NEAR(shifted.events[i].intensity, two.events[i].intensity, 1);
    }
}

// Designers put a transient on the hit's peak, and a sustained part starts
// on its hit, never before it; a 3 kHz click reads alike at every rate.
TEST(ClipFromAudio, TransientsSitOnTheHitsPeak) {
    for (const int32_t rate : {8000, 48000}) {
        SCOPED_TRACE(::testing::Message() << rate << " Hz");
        // A hit that swells for 12 ms, then rings for half a second.
        std::vector<float> s = silence(1.2, rate);
        const double at = 0.3, rise = 0.012;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / rate - at;
            if (t < 0) continue;
            const double envelope = t < rise ? t / rise : std::exp(-(t - rise) / 0.15);
            s[i] = static_cast<float>(0.7 * envelope * std::sin(2 * M_PI * 300.0 * t));
        }
        const Clip c = make(s, rate);
        const auto t = ofType(c, kTypeTransient), sustained = ofType(c, kTypeContinuous);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_NEAR(t[0].start, (at + rise) * 1000.0, 3.0);
        ASSERT_EQ(sustained.size(), 1u);
        EXPECT_EQ(sustained[0].start, t[0].start);
    }
    int32_t sharpness[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        const int32_t rate = k == 0 ? 8000 : 48000;
        std::vector<float> click = silence(0.5, rate);
        addClick(click, rate, 200, 0.8f);
        const auto t = ofType(make(click, rate), kTypeTransient);
        ASSERT_EQ(t.size(), 1u);
        sharpness[k] = t[0].sharpness;
    }
    EXPECT_NEAR(sharpness[0], sharpness[1], 3);
}

TEST(ClipFromAudio, PulsesOfANoiseAreMarkedOneByOneAndATonesSwellsAreNot) {
    const int32_t rate = 48000;
    const double seconds = 1.6;
    // A drill: a noise whose level swells about 6 dB at each stroke, strokes
    // 30-56 ms apart; each swell rises within 2 ms and decays over 10.
    std::vector<double> strokesMs;
    for (double t = 60; t < 1500; t += 43.0 + 13.0 * std::sin(static_cast<double>(strokesMs.size()) * 2.1)) {
        strokesMs.push_back(t);
    }
    std::vector<float> drill = silence(seconds, rate);
    addNoise(drill, 0.1f);
    for (std::size_t i = 0; i < drill.size(); ++i) {
        const double ms = static_cast<double>(i) * 1000.0 / rate;
        double swell = 0;
        for (double s : strokesMs) {
            if (ms >= s) swell += std::exp(-(ms - s) / 10.0) * std::min(1.0, (ms - s) / 2.0 + 0.01);
        }
        drill[i] *= static_cast<float>(1.0 + 1.2 * std::min(1.0, swell));
    }
    // The same swells in tones: two partials beating 43 ms apart (4.4 dB
    // deep) and a sweep whose level ripples 4.2 dB every 30 ms. (A ring
    // beating with a tone: PlucksUnderAHissOrATuneGiveTheirOnsets.)
    std::vector<float> beat = silence(seconds, rate), sweep = silence(seconds, rate);
    for (std::size_t i = 0; i < beat.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        beat[i] = static_cast<float>(0.3 * std::sin(2 * M_PI * 500.0 * t) + 0.075 * std::sin(2 * M_PI * (500.0 + 1000.0 / 43.0) * t));
        const double ripple = 1.0 + 0.24 * std::sin(2 * M_PI * t / 0.030);
        sweep[i] = static_cast<float>(0.3 * ripple * std::sin(2 * M_PI * (200.0 * t + 400.0 * t * t)));
    }
    AudioClipOptions o;
    o.layers = AudioLayers::TransientsOnly;
    {
        SCOPED_TRACE("drill");
        const auto found = ofType(make(drill, rate, o), kTypeTransient);
        std::size_t marked = 0;
        for (double s : strokesMs) {
            marked += std::any_of(found.begin(), found.end(), [&](const ClipEvent &e) {
                return e.start >= s - 1 && e.start <= s + 6;
            });
        }
        // A stroke 30 ms after the one before rises from its tail, less.
        EXPECT_GE(marked + 2, strokesMs.size()) << "of " << strokesMs.size() << " strokes";

        EXPECT_LE(found.size(), strokesMs.size() + 1) << "the sound's start may count as one";
        // Strokes 30 ms apart are placed no closer than check's fusion limit,
        // whatever the placement on each peak does.
        for (std::size_t k = 1; k < found.size(); ++k)
            EXPECT_GE(found[k].start - found[k - 1].start, kFusionS * 1000.0) << "at " << found[k].start << " ms";
    }
    struct Case {
        const char *what;
        const std::vector<float> &sound;
    };
    for (const Case &c : {Case{"beating partials", beat}, Case{"rippling sweep", sweep}}) {
        SCOPED_TRACE(c.what);
        const auto found = ofType(make(c.sound, rate, o), kTypeTransient);
        EXPECT_LE(found.size(), 1u) << "only the sound's start, if anything";
        for (const auto &e : found) EXPECT_LE(e.start, 60);
    }
    // Asked for, the gap holds between pulses too.
    o.minGapMs = 60;
    const auto spaced = ofType(make(drill, rate, o), kTypeTransient);
    for (std::size_t i = 1; i < spaced.size(); ++i) EXPECT_GE(spaced[i].start - spaced[i - 1].start, 59);
}

TEST(ClipFromAudio, SoundsWithNothingToFeelAreRefused) {
    const int32_t rate = 48000;
    std::vector<float> quiet = silence(1.0, rate);
    addNoise(quiet, 0.0003f);  // about -76 dBFS RMS
    std::vector<float> lowOnly = silence(1.0, rate);
    addSwellTone(lowOnly, rate, 0.1, 0.8, 80.0, 0.5f);
    AudioClipOptions highBand;
    highBand.bandLowHz = 4000;
    AudioClipOptions transientsOnly;
    transientsOnly.layers = AudioLayers::TransientsOnly;
    std::vector<float> swell = silence(1.0, rate);
    addSwellTone(swell, rate, 0.1, 0.8, 300.0, 0.5f);
    struct Case {
        const char *what;
        std::vector<float> sound;
        AudioClipOptions options;
        const char *message;
    };
    const std::vector<Case> cases = {
        {"silence", silence(1.0, rate), {}, "sound: nothing to make a clip from: the sound is silent"},
        {"an offset alone", std::vector<float>(rate, 0.25f), {},
         "the sound is silent (it holds a constant offset of 0.25, which is not felt)"},
        {"no samples", {}, {}, "sound: nothing to make a clip from: the sound holds no samples"},
        {"noise under the floor", quiet, {}, "under the noise floor of -60 dBFS"},
        {"outside the band", lowOnly, highBand, "in the band 4000- Hz, under the noise floor"},
        {"a swell has no onset", swell, transientsOnly, "nothing to make a clip from: no onset found"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(refusal(c.sound, rate, c.options).find(c.message), std::string::npos)
            << refusal(c.sound, rate, c.options);
    }
}

TEST(ClipFromAudio, OptionsChooseLayersGapsAndBand) {
    const int32_t rate = 48000;
    // A plucked low note under a run of high clicks 30 ms apart.
    std::vector<float> s = silence(1.5, rate);
    addPluck(s, rate, 0.1, 0.4, 110.0, 0.6f);
    // The clicks run from 700 to 970 ms at 6 kHz, clear of the 110 Hz note in both time and pitch.
    for (int i = 0; i < 10; ++i) addClick(s, rate, 700 + 30.0 * i, 0.5f, 6000.0);

    const Clip both = make(s, rate);
    EXPECT_FALSE(ofType(both, kTypeContinuous).empty());
    EXPECT_FALSE(ofType(both, kTypeTransient).empty());

    AudioClipOptions o;
    o.layers = AudioLayers::TransientsOnly;
    EXPECT_TRUE(ofType(make(s, rate, o), kTypeContinuous).empty());
    o.layers = AudioLayers::ContinuousOnly;
    EXPECT_TRUE(ofType(make(s, rate, o), kTypeTransient).empty());

    // Resets the layer choice left over from the checks above before setting the band.
    o = {};
    o.bandLowHz = 3000;
    o.layers = AudioLayers::TransientsOnly;
    // Shorter than the 30 ms between clicks, so the gap drops none of them.
    o.minGapMs = 20;
    const auto highClicks = ofType(make(s, rate, o), kTypeTransient);
    EXPECT_EQ(highClicks.size(), 10u) << "above 3 kHz only the clicks sound";
    for (const auto &t : highClicks) EXPECT_GE(t.start, 695);
    // Counting from each click kept, 700, 820 and 940 ms remain, because 790 is only 90 ms after
    // 700. The checks also admit a fourth transient.
    o.minGapMs = 100;
    const auto spaced = ofType(make(s, rate, o), kTypeTransient);
    ASSERT_GE(spaced.size(), 3u);
    ASSERT_LE(spaced.size(), 4u);
    // 99 instead of 100 leaves one millisecond for starts held as whole milliseconds.
    for (std::size_t i = 1; i < spaced.size(); ++i) EXPECT_GE(spaced[i].start - spaced[i - 1].start, 99);

    // The gap runs from each transient kept, not from the sound's start.
    std::vector<float> early = silence(0.8, rate);
    // With a gap of 300 ms, the click at 200 falls 170 ms after the one kept at 30 and is dropped.
    // The click at 450 is 420 ms after 30 and stays, though only 250 ms after the dropped one: a
    // dropped onset must not restart the gap.
    for (double t : {30.0, 200.0, 450.0}) addClick(early, rate, t, 0.7f);
    o = {};
    o.minGapMs = 300;
    const auto kept = ofType(make(early, rate, o), kTypeTransient);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_NEAR(kept[0].start, 30, 5);
    EXPECT_NEAR(kept[1].start, 450, 5);
}

TEST(ClipFromAudio, ClipStaysWithinTheRenderersLimits) {
    const int32_t rate = 24000;
    // 40.1 s of a wobbling, gliding tone with clicks every 25 ms: as many
    // transients as --min-gap allows, thousands of curve points.
    std::vector<float> s = silence(40.1, rate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        s[i] = static_cast<float>(0.3 * (1.2 + std::sin(2 * M_PI * 3.7 * t)) * std::sin(2 * M_PI * (300 + 200 * std::sin(t)) * t));
    }
    for (double t = 10; t < 40100; t += 25) addClick(s, rate, t, 0.6f);
    AudioClipOptions o;
    o.minGapMs = 20;
    o.sensitivity = 100;  // every onset a hit
    ImportReport report;
    const Clip clip = clipFromAudio(s.data(), s.size(), rate, o, "long", report);
    EXPECT_LE(clip.totalTime, kMaxClipMs);
    for (const auto &e : clip.events) EXPECT_LE(eventEndMs(e), clip.totalTime);
    for (const auto *curves : {&clip.intensityCurves, &clip.sharpnessCurves}) {
        for (const auto &c : *curves) EXPECT_LE(c.size(), kCurveSlots);
    }
    EXPECT_GT(ofType(clip, kTypeTransient).size(), 1500u);
    EXPECT_GT(clip.intensityCurves.size(), 10u) << "long curves come in pieces";

    std::vector<float> longer = silence(41.0, 8000);
    addClick(longer, 8000, 100, 0.5f);
    EXPECT_NE(refusal(longer, 8000).find("sound: the sound lasts 41 s; clips longer than 40.1 s"),
              std::string::npos)
        << refusal(longer, 8000);
    o = {};
    o.durationMs = 1000;
    report = {};
    const Clip cut = clipFromAudio(longer.data(), longer.size(), 8000, o, "sound", report);
    EXPECT_EQ(cut.totalTime, 1000);
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_NE(report.warnings[0].find("only its first 1000 ms make the clip"), std::string::npos);
}

TEST(ClipFromAudio, SameSoundGivesTheSameClip) {
    const int32_t rate = 44100;
    std::vector<float> s = silence(2.0, rate);
    addNoise(s, 0.05f);
    addPluck(s, rate, 0.5, 0.3, 440, 0.5f);
    addClick(s, rate, 1500, 0.7f);
    // Both runs read the same buffer and are compared exactly, so state carried from one call to
    // the next would show as a difference.
    const Clip a = make(s, rate), b = make(s, rate);
    ASSERT_EQ(a.events.size(), b.events.size());
    for (std::size_t i = 0; i < a.events.size(); ++i) {
        EXPECT_EQ(a.events[i].start, b.events[i].start);
        EXPECT_EQ(a.events[i].intensity, b.events[i].intensity);
        EXPECT_EQ(a.events[i].sharpness, b.events[i].sharpness);
    }
    EXPECT_EQ(a.intensityCurves, b.intensityCurves);
    EXPECT_EQ(a.sharpnessCurves, b.sharpnessCurves);
}

TEST(ClipFromAudio, BadOptionsAndSamplesAreRefusedNamingThem) {
    std::vector<float> s = silence(0.5, 48000);
    addClick(s, 48000, 100, 0.5f);
    std::vector<float> nan = s;
    nan[10] = std::nanf("");
    AudioClipOptions gap, band, sens;
    gap.minGapMs = 5;
    band.bandLowHz = 500;
    band.bandHighHz = 200;
    sens.sensitivity = 120;
    EXPECT_NE(refusal(s, 48000, gap).find("--min-gap: 5 is out of range; valid range 20 to 10000"), std::string::npos);
    EXPECT_NE(refusal(s, 48000, band).find("--band: 500-200 Hz is empty"), std::string::npos);
    EXPECT_NE(refusal(s, 48000, sens).find("--sensitivity: 120 is out of range"), std::string::npos);
    AudioClipOptions pastNyquist;
    pastNyquist.bandLowHz = 100;
    pastNyquist.bandHighHz = 30000;
    EXPECT_NE(refusal(s, 48000, pastNyquist)
                  .find("sound: --band: the high edge 30000 Hz lies past the sound's Nyquist frequency, 24000 Hz"),
              std::string::npos)
        << refusal(s, 48000, pastNyquist);
    EXPECT_NE(refusal(nan, 48000).find("sound: sample 10 is not a finite number"), std::string::npos);
    EXPECT_NE(refusal(s, 500).find("sample rate 500 Hz is out of range"), std::string::npos);
}

TEST(SoundFile, UnreadableFilesAreRefusedNamingThem) {
    const std::string dir = QVX_TEST_OUT_DIR;
    const std::string corrupt = dir + "/corrupt.wav";
    std::ofstream(corrupt, std::ios::binary) << "RIFF\x10\0\0\0WAVEfmt garbage";
    try {
        readSound(corrupt);
        // By default FAIL records the failure and returns from the test without throwing, so the
        // catch below cannot swallow it.
        FAIL() << "a corrupt file was read";
    } catch (const InputError &e) {
        EXPECT_NE(std::string(e.what()).find(corrupt + ": not a sound file this tool reads"), std::string::npos) << e.what();
    }
    // A file that cannot be opened is reported by another type than bad content: FileError, which
    // carries the system's error number.
    try {
        readSound(dir + "/missing.wav");
        FAIL() << "a missing file was read";
    } catch (const FileError &e) {
        EXPECT_EQ(e.errorNumber, ENOENT);
    }
}

// Like channels mix to their mean, opposite ones to either, not to silence.
TEST(ChannelMix, KeepsWhatTheChannelsShare) {
    std::vector<float> x = silence(0.1, 8000);
    addNoise(x, 0.5f);
    struct Case {
        const char *what;
        float right;  // times the left
        float expected;  // the mix, times the left
    };
    for (const Case &c : {Case{"alike", 1.0f, 1.0f}, Case{"opposite", -1.0f, 1.0f}, Case{"silent right", 0.0f, 1.0f}}) {
        SCOPED_TRACE(c.what);
        std::vector<float> stereo;
        for (float v : x) stereo.insert(stereo.end(), {v, c.right * v});
        const ChannelMix mix = mixChannels(stereo.data(), x.size(), 2);
        for (std::size_t i = 0; i < x.size(); ++i) ASSERT_NEAR(mix.samples[i], c.expected * x[i], 1e-5) << i;
    }
}

// Forwards and backwards, a fourth-order Butterworth filter passes a sine at
// |H(f)|^2 = 1 / (1 + (f/fc)^(+-8)): half its amplitude at the cut-off.
TEST(BandFilter, PassesSinesAsTheSquaredButterworthResponse) {
    struct Case {
        int32_t rate;
        // A cut-off of 0 leaves that side of the band open, and the expected response below then
        // skips its factor.
        double lowHz, highHz, toneHz;
    };
    // A low cut of a few hertz at a high rate puts the poles next to 1,
    // where a filter of the wrong form diverges.
    for (const Case &c : {Case{48000, 1000, 0, 1000}, Case{48000, 1000, 0, 4000},
                          Case{48000, 1000, 0, 500}, Case{48000, 0, 2000, 2000},
                          Case{48000, 0, 2000, 500}, Case{48000, 0, 2000, 5000},
                          Case{48000, 200, 3000, 1000}, Case{48000, 0.5, 0, 1000},
                          Case{192000, 2, 0, 1000}, Case{8000, 0, 3990, 1000}}) {
        const int32_t rate = c.rate;
        SCOPED_TRACE(::testing::Message() << c.lowHz << "-" << c.highHz << " Hz at " << rate
                                          << " Hz, tone " << c.toneHz);
        std::vector<float> s(rate);
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(std::sin(2 * M_PI * c.toneHz * i / rate));
        limitToBand(s, rate, c.lowHz, c.highHz);
        double energy = 0;
        // Measures the middle half second only, because the filter settles at both ends when it
        // runs forwards and backwards. Every tone here fits whole cycles into that span, so the
        // mean square is exactly half the squared amplitude.
        for (std::size_t i = rate / 4; i < 3 * static_cast<std::size_t>(rate) / 4; ++i) energy += s[i] * s[i];
        const double amplitude = std::sqrt(2.0 * energy / (rate / 2.0));
        double expected = 1.0;
        // Each pass scales the sine by |H|, so two passes scale it by |H| squared. With a low cut
        // at 1000 Hz, a 1000 Hz tone keeps 0.5 and a 500 Hz tone keeps 1 / (1 + 2^8), about 0.004.
        if (c.lowHz > 0) expected *= 1.0 / (1.0 + std::pow(c.lowHz / c.toneHz, 8));
        if (c.highHz > 0) expected *= 1.0 / (1.0 + std::pow(c.toneHz / c.highHz, 8));
        // The tolerance is absolute, so for tones far outside the band this only bounds what leaks
        // through: at 500 Hz under the 1000 Hz cut, anything up to about 0.014 passes.
        EXPECT_NEAR(amplitude, expected, 0.01);
    }
}

// Spectral flatness is the geometric over the arithmetic mean of the power:
// for white noise the power of a bin is exponentially distributed, whose
// ratio is e^-gamma = 0.56; a tone puts its power in a few bins.
TEST(SpectrumShape, FlatnessTellsANoiseFromATone) {
    const int32_t rate = 48000;
    std::vector<float> noise = silence(0.1, rate), tone = silence(0.1, rate), chord = silence(0.1, rate);
    addNoise(noise, 0.3f);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        tone[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 440.0 * t));
        chord[i] = static_cast<float>(0.2 * (std::sin(2 * M_PI * 261.6 * t) + std::sin(2 * M_PI * 329.6 * t) +
                                             std::sin(2 * M_PI * 392.0 * t)));
    }
    struct Case {
        const char *what;
        const std::vector<float> &sound;
        double atMost;
    };
    const std::vector<float> quiet = silence(0.1, rate);
    SpectrumAnalyser spectrum(rate, kSharpnessLowHz, kSharpnessHighHz);
    double noiseMean = 0;
    for (int k = 0; k < 8; ++k) noiseMean += spectrum.shapeFrom(noise, 400 * k).flatness / 8.0;
    EXPECT_NEAR(noiseMean, 0.56, 0.05) << "white noise";
    for (const Case &c : {Case{"tone", tone, 0.05}, Case{"chord", chord, 0.05}, Case{"silence", quiet, 0}}) {
        SCOPED_TRACE(c.what);
        const SpectrumShape shape = spectrum.shapeFrom(c.sound, 1000);
        EXPECT_GE(shape.flatness, 0.0);
        EXPECT_LE(shape.flatness, c.atMost);
    }
}
