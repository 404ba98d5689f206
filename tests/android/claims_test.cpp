// What the platform's numbers mean, checked in simulation on every device:
// PWLE amplitude is linear in acceleration and 1.0 is the map's level;
// composition scale runs from clearly felt to the strongest; strengths
// order; each primitive has the character its name promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "android_devices.h"
#include "android/core/calls.h"
#include "android/core/perception.h"
#include "android/core/sounds.h"
#include "android/hal/vibrator_names.h"

namespace qvxandroidtest {
namespace {

using namespace qvx_android;

class OnEveryDevice : public ::testing::TestWithParam<std::string> {
   protected:
    // Looked up by the test's parameter; the first lookup in the process makes all the devices.
    const Device &device() const { return DeviceNamed(GetParam()); }
    const Vibrator &vibrator() const { return device().vibrator; }
    Played play(const Outcome<Clip> &clip) const {
        EXPECT_TRUE(clip.ok()) << clip.refusal.field << ": " << clip.refusal.message;
        return Play(device(), *clip.value);
    }
};

double steadyPeakG(const Played &p, double fromS, double toS) {
    const auto &a = p.simulation.trace.deviceAccelerationG;
    double peak = 0;
    // The window is cut at the end of the trace. At a rate of 8000, 0.5 s to 0.75 s reads samples
    // 4000 to 5999; a window wholly past the end gives 0.
    for (std::size_t n = static_cast<std::size_t>(fromS * p.simulation.trace.rate);
         n < a.size() && n < static_cast<std::size_t>(toS * p.simulation.trace.rate); ++n)
        peak = std::max(peak, double{std::fabs(a[n])});
    return peak;
}

double peakG(const Played &p) { return p.simulation.summary.peakDeviceAccelerationG; }

TEST_P(OnEveryDevice, PwleV2AmplitudeIsTheMapsAccelerationAndLinear) {
    const Vibrator &v = vibrator();
    const auto &map = v.frequencyToOutputAccelerationMap;
    // The map's ends, its peak and points between them.
    for (double f : {double(map.front().frequencyHz), v.strongestFrequencyHz,
                     (map.front().frequencyHz + v.strongestFrequencyHz) / 2.0,
                     (v.strongestFrequencyHz + map.back().frequencyHz) / 2.0,
                     double(map.back().frequencyHz)}) {
        // The expected level comes from the vibrator's own map, so the test compares the map's
        // promise with the simulated motion.
        const double expected = mapAccelerationG(v, f);
        for (double amplitude : {1.0, 0.5}) {
            CompositePwleV2 c;
            // Reached over 100 ms: a ramp much faster than the library's own
            // fade-in asks the drive for more than the full level at its
            // start, and the library scales such an event down.
            c.pwlePrimitives = {{float(amplitude), float(f), 100}, {float(amplitude), float(f), 700}};
            // The points last 100 + 700 = 800 ms, so the window read below closes 50 ms before the
            // end.
            const Played p = play(composePwleV2(v, c));
            // Settled: past the slowest ring-up, before the fade-out.
            const double reached = steadyPeakG(p, 0.5, 0.75);
            // The tolerance is relative to the level asked for: with 2 g in the map, amplitude 0.5
            // has to reach 1 g within 0.05 g.
            EXPECT_NEAR(reached, amplitude * expected, 0.05 * amplitude * expected)
                << "f " << f << " Hz, amplitude " << amplitude;
        }
    }
}

TEST_P(OnEveryDevice, CompositionScaleRunsFromClearlyFeltToStrongest) {
    const Vibrator &v = vibrator();
    // Starts at 1 to leave out NOOP, which has no output to measure.
    for (int32_t i = 1; i < kPrimitiveCount; ++i) {
        const auto p = static_cast<CompositePrimitive>(i);
        double previous = 0, atZero = 0, frequency = 0;
        // The scales must stay in rising order and begin with 0: each peak is compared with the
        // one before, and the pass at 0 sets the values checked after the loop.
        for (float scale : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
            const Played played = play(compose(v, {{0, p, scale}}));
            const double g = peakG(played);
            if (scale == 0.0f) {
                atZero = g;
                frequency = DominantFrequencyHz(played);
            }
            // Equal neighbours pass here; the check after the loop demands real growth over the
            // whole range.
            EXPECT_GE(g, previous) << primitiveName(p) << " at scale " << scale;
            previous = g;
        }
        // The threshold depends on frequency, so it is taken at the frequency the device really
        // moved at for scale 0.
        EXPECT_GE(atZero, clearlyFeltG(frequency))
            << primitiveName(p) << " at scale 0, " << frequency << " Hz";
        // previous now holds the peak at scale 1: from 1 g at scale 0 it has to rise above 1.05 g.
        EXPECT_GT(previous, atZero * 1.05) << primitiveName(p) << ": scale 1 is not stronger";
    }
}

// The same for the fastest attacks PWLE v2 takes, at the frequency where
// the map's level is the library's full drive (the others have room).
TEST_P(OnEveryDevice, PwleV2AmplitudeIsTheMapsAccelerationAfterAnyAttack) {
    const Vibrator &v = vibrator();
    const double f = v.strongestFrequencyHz;
    for (int32_t attack : {v.limits.pwleV2PrimitiveDurationMinMs, 20, 40}) {
        double reached[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const float amplitude = k == 0 ? 1.0f : 0.5f;
            CompositePwleV2 c;
            c.pwlePrimitives = {{amplitude, float(f), attack}, {amplitude, float(f), 700}};
            reached[k] = steadyPeakG(play(composePwleV2(v, c)), 0.5, 0.7);
        }
        EXPECT_NEAR(reached[0], mapAccelerationG(v, f), 0.05 * mapAccelerationG(v, f))
            << attack << " ms";
        EXPECT_NEAR(reached[1] / reached[0], 0.5, 0.025) << attack << " ms";
    }
}

TEST_P(OnEveryDevice, StrengthsOrderForEveryEffect) {
    for (int32_t i = 0; i < kEffectCount; ++i) {
        const auto e = static_cast<Effect>(i);
        // A ringtone's buzzes are one envelope repeated: its first holds the peak.
        auto peakOf = [&](EffectStrength s) {
            const Outcome<Clip> c = perform(vibrator(), e, s);
            EXPECT_TRUE(c.ok()) << c.refusal.message;
            const ClipEvent &first = c.value->events.front();
            const bool ringtone = e >= Effect::RINGTONE_1 && e <= Effect::RINGTONE_15;
            return peakG(Play(device(), *c.value, ringtone ? first.start + first.duration + 50 : 0));
        };
        const double light = peakOf(EffectStrength::LIGHT);
        const double medium = peakOf(EffectStrength::MEDIUM);
        const double strong = peakOf(EffectStrength::STRONG);
        EXPECT_LT(light, medium) << effectName(e);
        EXPECT_LT(medium, strong) << effectName(e);
    }
}

// CLICK, TICK (LIGHT_TICK at scale 1) and TEXTURE_TICK in that order, each
// a noticeable step below the one before, or reported where the motor
// cannot keep the weaker one felt so far down.
TEST_P(OnEveryDevice, CrispEffectsStayApartOrAreReportedAsIndistinct) {
    const Vibrator &v = vibrator();
    auto effect = [&](Effect e) { return peakG(play(perform(v, e, EffectStrength::STRONG))); };
    auto primitive = [&](CompositePrimitive p) { return peakG(play(compose(v, {{0, p, 1.0f}}))); };
    const std::vector<std::pair<Sound, Sound>> reported = indistinctSounds(v);
    const struct {
        const char *name;
        double stronger, weaker;
        std::pair<Sound, Sound> sounds;
    } pairs[] = {
        {"TICK below CLICK", effect(Effect::CLICK), effect(Effect::TICK), {Sound::click, Sound::lightTick}},
        {"LIGHT_TICK below CLICK", primitive(CompositePrimitive::CLICK),
         primitive(CompositePrimitive::LIGHT_TICK), {Sound::click, Sound::lightTick}},
        {"TEXTURE_TICK below TICK", effect(Effect::TICK), effect(Effect::TEXTURE_TICK),
         {Sound::lightTick, Sound::textureTick}},
    };
    for (const auto &c : pairs) {
        const double apartDb = 20.0 * std::log10(c.stronger / c.weaker);
        const bool indistinct =
            std::find(reported.begin(), reported.end(), c.sounds) != reported.end();
        EXPECT_GE(apartDb, indistinct ? 0.0 : kDiscriminationDb) << c.name;
        // What info says is what plays: reported exactly where the step is missing.
        EXPECT_EQ(indistinct, apartDb < kDiscriminationDb) << c.name << ": " << apartDb << " dB";
    }
}

TEST_P(OnEveryDevice, PrimitivesHaveTheirCharacter) {
    const Vibrator &v = vibrator();
    auto primitive = [&](CompositePrimitive p) { return play(compose(v, {{0, p, 1.0f}})); };
    const Played click = primitive(CompositePrimitive::CLICK);
    const Played lightTick = primitive(CompositePrimitive::LIGHT_TICK);
    const Played lowTick = primitive(CompositePrimitive::LOW_TICK);
    const Played thud = primitive(CompositePrimitive::THUD);
    // Each of these clips holds a single primitive, so its first event stands for it.
    auto peakDurationS = [](const Played &p) {
        return p.simulation.events[0].envelope.effectiveDurationS;
    };
    EXPECT_LT(peakDurationS(click), 0.020);
    EXPECT_LT(peakDurationS(lightTick), 0.020);
    EXPECT_LT(DominantFrequencyHz(lowTick), DominantFrequencyHz(lightTick));
    // Heavy and low: lower than a click, longer, and more energy than a low tick.
    auto energy = [](const Played &p) {
        // A plain sum of squares, not multiplied by the sample time, so it compares only clips
        // simulated at the same rate.
        double sum = 0;
        for (double e : p.envelopeG) sum += e * e;
        return sum;
    };
    EXPECT_LT(DominantFrequencyHz(thud), DominantFrequencyHz(click));
    EXPECT_GT(peakDurationS(thud), peakDurationS(click));
    EXPECT_GT(energy(thud), energy(lowTick));

    const Played quickRise = primitive(CompositePrimitive::QUICK_RISE);
    const Played slowRise = primitive(CompositePrimitive::SLOW_RISE);
    const Played quickFall = primitive(CompositePrimitive::QUICK_FALL);
    auto lengthS = [&](CompositePrimitive p) { return *getPrimitiveDuration(v, p).value / 1000.0; };
    // A rise has to peak in the second half of its length, and the fall below within the first 40
    // %: before 40 ms if it lasted 100 ms.
    EXPECT_GT(PeakTimeS(quickRise), 0.5 * lengthS(CompositePrimitive::QUICK_RISE));
    EXPECT_GT(PeakTimeS(slowRise), 0.5 * lengthS(CompositePrimitive::SLOW_RISE));
    EXPECT_GT(slowRise.simulation.events[0].envelope.riseTimeS,
              2.0 * quickRise.simulation.events[0].envelope.riseTimeS);
    EXPECT_LT(PeakTimeS(quickFall), 0.4 * lengthS(CompositePrimitive::QUICK_FALL));

    // A wobble: two swells with a clear dip between them.
    const Played spin = primitive(CompositePrimitive::SPIN);
    const auto &e = spin.envelopeG;
    // Half the primitive's length in samples. The windows below reach up to 2 * half, so the
    // envelope must be at least that long.
    const std::size_t half = static_cast<std::size_t>(lengthS(CompositePrimitive::SPIN) / 2 *
                                                      spin.simulation.trace.rate);
    // Worked in whole numbers from left to right: with half = 1000 this searches samples 0 to 749,
    // the second swell 1000 to 1999 and the dip 750 to 1249.
    const double first = *std::max_element(e.begin(), e.begin() + half / 2 * 3 / 2);
    const double second = *std::max_element(e.begin() + half, e.begin() + 2 * half);
    const double dip = *std::min_element(e.begin() + half * 3 / 4, e.begin() + half * 5 / 4);
    // Measured against the weaker swell, so one strong swell beside a faint one does not pass as a
    // wobble.
    EXPECT_LT(dip, 0.8 * std::min(first, second));
}

TEST_P(OnEveryDevice, PrimitiveDurationIsTheRenderedLengthAtEveryScale) {
    const Vibrator &v = vibrator();
    for (int32_t i = 0; i < kPrimitiveCount; ++i) {
        const auto p = static_cast<CompositePrimitive>(i);
        const int32_t duration = *getPrimitiveDuration(v, p).value;
        if (p == CompositePrimitive::NOOP) {
            EXPECT_EQ(duration, 0);
            continue;
        }
        // getPrimitiveDuration takes no scale, so a length measured at 0.4 has to agree with it as
        // well.
        const Played played = play(compose(v, {{0, p, 0.4f}}));
        std::size_t last = 0;
        for (std::size_t n = 0; n < played.drive.size(); ++n) {
            // One past the last sample that is not zero, so silence at the end of the drive does
            // not count.
            if (played.drive[n] != 0.0f) last = n + 1;
        }
        // Rounded up to whole milliseconds: 1201 samples at a rate of 24000 are 50.04 ms and count
        // as 51.
        EXPECT_EQ(duration, static_cast<int32_t>(std::ceil(last * 1000.0 / played.rate)))
            << primitiveName(p);
    }
}

// The device name becomes the test's suffix, so it may hold only letters, digits and underscores
// and must be unique. Taking the list from DeviceNames avoids making the devices just to register
// the tests.
INSTANTIATE_TEST_SUITE_P(Devices, OnEveryDevice, ::testing::ValuesIn(DeviceNames()),
                         [](const auto &info) { return info.param; });

}  // namespace
}  // namespace qvxandroidtest
