#include "tests/corpus/clip_corpus.h"

#include <cmath>

#include "tests/support/grid_profile.h"
#include "tests/support/portable_math.h"

namespace qvxcorpus {

namespace {

using qvxtest::GridProfile;
using qvxtest::kPortablePi;
using qvxtest::PortableCos;
using qvxtest::PortableExpNeg;
using qvxtest::PortableSin;
using qvxtest::RoundHalfUp;

constexpr double kPi = kPortablePi;
constexpr double kTwoPi = 2.0 * kPi;

// ---- Device profiles -----------------------------------------------------

// A phone-sized LRA resonating near 170 Hz: eleven bank entries 130 to 230 Hz
// (10 Hz apart, covering the transient range to the Hz), each a burst with a
// fast rise, an exponential decay and a taper to rest. Class 0 (the default
// durations) carries 3 cycles, class 1 (6 ms, and every bank-mode click)
// 2.5, class 2 (4 ms) 2 and class 3 (3 ms) 1.5, so shorter clicks are
// shorter waves; the longest wave (3 cycles at 130 Hz) is 554 samples and
// every stretch of it stays within the 40 ms scratch.
std::unique_ptr<DevPara> LraProfile(bool bankMode, int32_t waveNum) {
    auto d = std::make_unique<DevPara>();
    *d = DevPara{};
    d->transFreqLo = 130;
    d->transFreqHi = 230;
    d->contFreqLo = 140;
    d->contFreqHi = 210;
    d->flags = bankMode ? 1 : 0;
    d->transSharpHi = 0.95f;
    d->transSharpLo = 0.05f;
    d->contSharpHi = 1.0f;
    d->contSharpLo = 0.0f;
    d->transIntsyGain = 1.0f;
    d->transIntsyExp = 0.25f;
    d->contIntsyGain = 0.9f;
    d->contIntsyExp = 0.15f;
    d->WaveNum = waveNum;
    const double cyclesOfClass[QVX_WAVE_CLASSES] = {3.0, 2.5, 2.0, 1.5};
    for (int i = 0; i < QVX_BANK_SIZE; ++i) {
        const double freq = 130.0 + 10.0 * i;
        d->awaveFreq[i] = static_cast<float>(freq);
        // Further from resonance the motor needs more drive for the same feel.
        const double detune = (freq - 170.0) / 60.0;
        for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
            d->limitTable[c][i] = static_cast<float>(1.0 + 0.05 * c + 0.6 * detune * detune);
            const long len = RoundHalfUp(cyclesOfClass[c] * 24000.0 / freq);
            d->awaveLen[c][i] = static_cast<float>(len);
            const double decay = static_cast<double>(len) / 2.5;
            const long taper = len / 5;
            for (long n = 0; n < len; ++n) {
                const double rise = 1.0 - PortableExpNeg(static_cast<double>(n) / 14.0);
                double env = rise * PortableExpNeg(static_cast<double>(n) / decay);
                if (n >= len - taper) {
                    const double u = static_cast<double>(n - (len - taper)) / taper;
                    env *= 0.5 + 0.5 * PortableCos(kPi * u);
                }
                d->awaveBank[c][i][n] =
                    static_cast<float>(0.15 * env * PortableSin(kTwoPi * freq * n / 24000.0));
            }
        }
        // A dip at resonance: less gain is needed where the motor answers most.
        d->contGainTable[i] =
            static_cast<float>(1.0 - 0.35 * PortableExpNeg(detune * detune * 9.0));
    }
    return d;
}

// ---- Motors ----------------------------------------------------------------

// The LRA itself: 1.2 g moving mass, 170 Hz, a force factor that falls off
// with displacement, 3 V of drive.
LmpPara LraMotor() {
    LmpPara m{};
    m.mass = 1.2f;
    m.F0 = 170.0f;
    m.dampF = 18.0f;
    m.Re = 7.8f;
    m.X_limit = 2.0f;
    m.Bl = 1.0f;
    m.blX0 = 0.1f;
    m.blK = 0.8f;
    m.Umax = 3.0f;
    return m;
}

// A linear motor with generous limits: drive stays below 0.95 Umax.
LmpPara GridMotor() {
    LmpPara m{};
    m.mass = 1.0f;
    m.F0 = 170.0f;
    m.dampF = 10.0f;
    m.Re = 8.0f;
    m.X_limit = 10.0f;
    m.Bl = 1.0f;
    m.blX0 = 0.0f;
    m.blK = 0.0f;
    m.Umax = 5.0f;
    return m;
}

// Tight limits: transients meet X_limit and 0.95 Umax, continuous drive runs
// past twice Umax.
LmpPara HotMotor() {
    LmpPara m = LraMotor();
    m.X_limit = 0.02f;
    m.Umax = 0.004f;
    return m;
}

// ---- Curves ------------------------------------------------------------------

// n points evenly over [startMs, endMs], values from f(k) (k = 0 .. n-1).
template <typename F>
Points Spread(int n, int32_t startMs, int32_t endMs, F f) {
    Points p;
    for (int k = 0; k < n; ++k) {
        const int32_t t = startMs + static_cast<int32_t>(
                                        (static_cast<int64_t>(endMs - startMs) * k) / (n - 1));
        p.emplace_back(t, f(k));
    }
    return p;
}

// 64 rising points: an intensity that breathes between 30 and 100 %.
Points Intensity64(int32_t startMs, int32_t endMs) {
    return Spread(64, startMs, endMs, [](int k) { return 30 + (k * 37) % 71; });
}

// 64 rising points: a sharpness offset that zig-zags between -40 and +40 %.
Points Sharpness64(int32_t startMs, int32_t endMs) {
    return Spread(64, startMs, endMs, [](int k) { return (k % 9) * 10 - 40; });
}

}  // namespace

Corpus BuildCorpus() {
    Corpus corpus;
    auto keep = [&](std::unique_ptr<DevPara> p) {
        corpus.profiles.push_back(std::move(p));
        return corpus.profiles.back().get();
    };
    const DevPara *lra = keep(LraProfile(false, QVX_BANK_SIZE));
    const DevPara *lraBank = keep(LraProfile(true, QVX_BANK_SIZE));
    const DevPara *lraBank6 = keep(LraProfile(true, 6));
    const DevPara *grid = keep(GridProfile(false));
    const DevPara *gridBank = keep(GridProfile(true));
    auto refusedProfile = LraProfile(false, QVX_BANK_SIZE);
    refusedProfile->WaveNum = 0;
    const DevPara *noBank = keep(std::move(refusedProfile));
    // Transient range wider than the bank by more than half a spacing: the
    // nearest-frequency search leaves the bank at both ends.
    auto wideProfile = LraProfile(false, QVX_BANK_SIZE);
    wideProfile->transFreqLo = 100;
    wideProfile->transFreqHi = 280;
    const DevPara *lraWide = keep(std::move(wideProfile));

    const LmpPara lraMotor = LraMotor();
    const LmpPara gridMotor = GridMotor();
    const LmpPara hotMotor = HotMotor();

    auto add = [&](const std::string &name, Clip clip, const DevPara *profile,
                   const LmpPara &motor, Prefill prefill = Prefill::Zero) {
        corpus.cases.push_back({name, std::move(clip), profile, motor, prefill});
    };
    auto clip = [](int32_t totalTime, int32_t fs) {
        Clip c;
        c.totalTime = totalTime;
        c.fs = fs;
        return c;
    };

    // Transients in frequency mode: the four wave classes by duration.
    add("transient_freq_class3_3ms", clip(100, 24000).Transient(10, 3, 80, 50), lra, lraMotor);
    add("transient_freq_class2_4ms", clip(100, 24000).Transient(10, 4, 80, 50), lra, lraMotor);
    add("transient_freq_class0_5ms", clip(100, 24000).Transient(10, 5, 80, 50), lra, lraMotor);
    add("transient_freq_class0_0ms", clip(100, 24000).Transient(10, 0, 80, 50), lra, lraMotor);
    add("transient_freq_class1_6ms", clip(100, 24000).Transient(10, 6, 80, 50), lra, lraMotor);
    add("transient_freq_class0_9ms", clip(100, 24000).Transient(10, 9, 65, 20), lra, lraMotor);
    // Ends of the frequency range, and the grid profile's halfway rounding.
    add("transient_freq_sharp0", clip(100, 24000).Transient(10, 0, 100, 0), lra, lraMotor);
    add("transient_freq_sharp100", clip(100, 24000).Transient(10, 0, 100, 100), lra, lraMotor);
    add("transient_freq_grid_class3", clip(100, 24000).Transient(20, 3, 90, 37), grid, gridMotor);
    add("transient_freq_grid_class1", clip(100, 24000).Transient(20, 6, 55, 81), grid, gridMotor);
    // Intensity: negative (inverted polarity), beyond 100 % (clamped), zero
    // (the span falls silent), negative sharpness (its sign is dropped).
    add("transient_freq_negative_intensity", clip(100, 24000).Transient(10, 4, -70, 60), lra,
        lraMotor);
    add("transient_freq_intensity_150", clip(100, 24000).Transient(10, 0, 150, 40), lra, lraMotor);
    add("transient_freq_intensity_0", clip(100, 24000).Transient(10, 0, 0, 40), lra, lraMotor);
    add("transient_freq_negative_sharpness", clip(100, 24000).Transient(10, 3, 60, -45), lra,
        lraMotor);
    // A transient of type 2 or more is given its own duration as span.
    add("transient_type2_own_duration", clip(100, 24000).Event(10, 2, 50, 75, 30), lra, lraMotor);
    add("transient_hot_motor_limits", clip(100, 24000).Transient(10, 0, 90, 50), lra, hotMotor);
    add("transient_hot_motor_negative", clip(100, 24000).Transient(10, 3, -40, 70), lra, hotMotor);

    // Transients in bank mode: class 1 whatever the duration, entry by sharpness bin.
    add("transient_bank_3ms", clip(100, 24000).Transient(10, 3, 80, 50), lraBank, lraMotor);
    add("transient_bank_0ms_sharp0", clip(100, 24000).Transient(10, 0, 100, 0), lraBank, lraMotor);
    add("transient_bank_5ms_sharp100", clip(100, 24000).Transient(10, 5, 100, 100), lraBank,
        lraMotor);
    add("transient_bank_4ms_negative", clip(100, 24000).Transient(10, 4, -55, 25), lraBank, lraMotor);
    add("transient_bank_6ms_wavenum6", clip(100, 24000).Transient(10, 6, 70, 64), lraBank6, lraMotor);
    add("transient_bank_grid", clip(100, 24000).Transient(15, 0, 85, 42), gridBank, gridMotor);

    // Continuous events under 1.1 s at the 24000 Hz processing rate.
    add("continuous_short_plain", clip(400, 24000).Continuous(20, 300, 80, 50), lra, lraMotor);
    add("continuous_short_negative", clip(400, 24000).Continuous(20, 300, -60, 30), lra, lraMotor);
    add("continuous_short_curves",
        clip(500, 24000)
            .Continuous(50, 400, 90, 40)
            .IntensityCurve({{50, 20}, {150, 100}, {300, 60}, {450, 100}})
            .SharpnessCurve({{50, -30}, {250, 30}, {450, 0}}),
        lra, lraMotor);
    add("continuous_short_curves64",
        clip(500, 24000)
            .Continuous(50, 400, 90, 40)
            .IntensityCurve(Intensity64(50, 450))
            .SharpnessCurve(Sharpness64(50, 450)),
        lra, lraMotor);
    // Several curves of each kind, the last containing t decides; a falling
    // curve is unusable and ignored.
    add("continuous_short_many_curves",
        clip(600, 24000)
            .Continuous(30, 500, 85, 55)
            .IntensityCurve({{0, 50}, {600, 50}})
            .IntensityCurve({{100, 100}, {200, 30}, {400, 80}})
            .IntensityCurve({{300, 10}, {200, 90}})
            .SharpnessCurve({{0, 20}, {600, -20}})
            .SharpnessCurve({{250, -50}, {520, 50}}),
        lra, lraMotor);
    add("continuous_short_bank_fades", clip(400, 24000).Continuous(20, 300, 75, 65), lraBank,
        lraMotor);
    add("continuous_short_grid", clip(300, 24000).Continuous(0, 250, 100, 100), grid, gridMotor);
    add("continuous_hot_motor_over_2umax", clip(300, 24000).Continuous(20, 200, 100, 50), lra,
        hotMotor);
    // At most 1.1 s of waveform at 8000 Hz: still smoothed.
    add("continuous_1000ms_proc8000",
        clip(1500, 24000)
            .Continuous(100, 1000, 70, 45)
            .IntensityCurve({{100, 40}, {600, 100}, {1100, 50}}),
        lra, lraMotor);
    // The 1100 ms boundary of the processing rate.
    add("continuous_clip_1099ms", clip(1099, 24000).Continuous(40, 1000, 70, 45), lra, lraMotor);
    add("continuous_clip_1100ms", clip(1100, 24000).Continuous(40, 1000, 70, 45), lra, lraMotor);
    // Over 1.1 s at the 8000 Hz processing rate: not smoothed.
    add("continuous_long_plain", clip(2000, 24000).Continuous(100, 1500, 80, 50), lra, lraMotor);
    add("continuous_long_curves",
        clip(3000, 24000)
            .Continuous(200, 2500, 95, 35)
            .IntensityCurve({{200, 30}, {1000, 100}, {2000, 50}, {2700, 90}})
            .SharpnessCurve({{200, 0}, {1500, 40}, {2700, -40}}),
        lra, lraMotor);
    add("continuous_long_curves64_48000",
        clip(3000, 48000)
            .Continuous(200, 2500, 95, 35)
            .IntensityCurve(Intensity64(200, 2700))
            .SharpnessCurve(Sharpness64(200, 2700)),
        lra, lraMotor);
    add("continuous_long_bank", clip(1800, 24000).Continuous(50, 1600, 60, 80), lraBank, lraMotor);
    // The longest clip at 48000 Hz, one continuous event over nearly all of it.
    add("continuous_40100ms_48000",
        clip(40100, 48000)
            .Continuous(50, 40000, 90, 50)
            .IntensityCurve(Intensity64(50, 40050))
            .SharpnessCurve({{50, -20}, {20000, 30}, {40050, -10}}),
        lra, lraMotor);

    // Overlaps: the mixer sums, later events filter and rescale earlier ones.
    add("overlap_transients",
        clip(150, 24000).Transient(20, 0, 90, 30).Transient(28, 3, -60, 80).Transient(35, 6, 70, 55),
        lra, lraMotor);
    add("overlap_transient_inside_continuous",
        clip(500, 24000).Continuous(20, 400, 60, 50).Transient(200, 4, 100, 90), lra, lraMotor);
    add("overlap_continuous_over_transient",
        clip(500, 24000).Transient(100, 0, 100, 20).Continuous(50, 300, 50, 60), lra, lraMotor);
    add("overlap_continuous_pair",
        clip(800, 48000).Continuous(20, 400, 70, 20).Continuous(300, 400, -50, 90), lra, lraMotor);
    // Stored order, not start order.
    add("unsorted_events",
        clip(600, 24000)
            .Transient(400, 0, 80, 70)
            .Continuous(100, 200, 60, 40)
            .Transient(30, 3, 90, 10),
        lra, lraMotor);
    add("mixed_sequence_bank",
        clip(1000, 24000)
            .Transient(10, 0, 100, 0)
            .Transient(60, 3, 80, 20)
            .Continuous(120, 250, 70, 40)
            .Transient(400, 4, -90, 60)
            .Transient(450, 6, 60, 80)
            .Continuous(500, 300, 90, 100)
            .Transient(850, 5, 50, 100)
            .Event(900, 3, 30, 70, 50)
            .IntensityCurve({{100, 50}, {900, 100}}),
        lraBank, lraMotor);

    // Each of the three checks that end the walk; what came before stays.
    add("stop_transient_span_past_end",
        clip(200, 24000).Transient(20, 0, 80, 50).Transient(170, 0, 80, 50).Transient(50, 0, 80, 50),
        lra, lraMotor);
    // Type 2 with a 5 ms span passes the first check; its wave does not fit.
    add("stop_transient_wave_past_end",
        clip(200, 24000).Transient(20, 4, 80, 50).Event(190, 2, 5, 80, 10).Transient(60, 0, 80, 50),
        lra, lraMotor);
    add("stop_continuous_shorter_than_period",
        clip(400, 24000).Transient(20, 0, 70, 50).Continuous(100, 3, 80, 0).Transient(200, 0, 80, 50),
        lra, lraMotor);
    add("stop_continuous_past_end",
        clip(400, 24000).Continuous(20, 200, 70, 50).Continuous(300, 150, 80, 50), lra, lraMotor);
    add("stop_unsorted_drops_earlier_start",
        clip(300, 24000).Transient(100, 0, 90, 50).Transient(290, 3, 90, 50).Transient(10, 0, 90, 50),
        lra, lraMotor);

    // Output rates other than 24000 Hz.
    for (int32_t fs : {48000, 44100, 8000}) {
        const std::string rate = std::to_string(fs);
        add("rate_" + rate + "_transients",
            clip(200, fs).Transient(10, 0, 90, 50).Transient(60, 3, -70, 20).Transient(120, 6, 80, 90),
            lra, lraMotor);
        add("rate_" + rate + "_continuous_curves",
            clip(600, fs)
                .Continuous(40, 500, 85, 45)
                .IntensityCurve({{40, 30}, {290, 100}, {540, 40}})
                .SharpnessCurve({{40, 20}, {540, -20}}),
            lra, lraMotor);
    }
    add("rate_8000_long_continuous", clip(2000, 8000).Continuous(100, 1800, 80, 60), lra, lraMotor);
    add("rate_44100_long_continuous_bank", clip(1500, 44100).Continuous(20, 1400, 70, 30),
        lraBank, lraMotor);

    // The fixed-wave path: 36000 silent samples, whatever the profile.
    add("fixed_wave_freq", clip(500, 24000).Event(0, 10000, 100, 80, 50), lra, lraMotor);
    add("fixed_wave_bank_long_clip", clip(2500, 24000).Event(0, 10000, 100, 80, 50), lraBank,
        lraMotor);
    add("fixed_wave_overwrites_contents", clip(100, 48000).Event(0, 10000, 0, 0, 0), lra, lraMotor,
        Prefill::Ramp);
    // Only the first event is tested for the code: a later one is a transient.
    add("fixed_wave_code_on_second_event",
        clip(200, 24000).Transient(10, 0, 80, 50).Event(60, 10000, 20, 80, 50), lra, lraMotor);

    // Accepted edges: no events, the shortest and the longest clip.
    add("no_events", clip(100, 24000), lra, lraMotor);
    add("total_time_1ms", clip(1, 24000).Transient(0, 0, 80, 50), lra, lraMotor);
    add("total_time_40100ms_no_events", clip(40100, 24000), lra, lraMotor);
    // Events add into what the buffer already holds and rescale it.
    add("prefilled_output", clip(100, 24000).Transient(10, 0, 80, 50), lra, lraMotor, Prefill::Ramp);

    // Refused clip lengths: nothing but the two log lines.
    add("refused_total_time_0", clip(0, 24000).Transient(10, 0, 80, 50), lra, lraMotor);
    add("refused_total_time_40101", clip(40101, 24000).Transient(10, 0, 80, 50), lra, lraMotor);

    // Calls the library refuses or guards beyond the clip-length range.
    add("guard_negative_start", clip(100, 24000).Transient(10, 0, 80, 50).Transient(-5, 0, 80, 50),
        lra, lraMotor);
    add("guard_fs_0", clip(100, 0).Transient(10, 0, 80, 50), lra, lraMotor);
    {
        Clip c = clip(100, 24000).Transient(10, 0, 80, 50);
        c.forceEventNum = true;
        c.eventNum = -1;
        add("guard_negative_event_num", c, lra, lraMotor);
    }
    add("guard_profile_wavenum_0", clip(100, 24000).Transient(10, 0, 80, 50), noBank, lraMotor);
    add("guard_bank_index_below_bank", clip(100, 24000).Transient(10, 0, 80, 0), lraWide, lraMotor);
    add("guard_bank_index_above_bank", clip(100, 24000).Transient(10, 3, 80, 100), lraWide,
        lraMotor);
    {
        LmpPara noDrive = lraMotor;
        noDrive.Umax = 0.0f;
        add("guard_motor_umax_0", clip(100, 24000).Transient(10, 0, 80, 50), lra, noDrive);
    }
    return corpus;
}

}  // namespace qvxcorpus
