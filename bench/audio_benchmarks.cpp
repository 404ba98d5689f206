// A clip made from a minute of 48 kHz sound, on one core: the analysis must
// run at least 100 times faster than the sound plays (under 0.6 s). The
// sound is busy on purpose: plucked notes every few hundred milliseconds,
// clicks, swells and a noise bed, so every stage does its full work.
//
// A clip lasts 40.1 s at most, so the minute is analysed as two clips of
// 30 s, as a designer would cut it; the stages alone take the whole minute.
#include <benchmark/benchmark.h>

#include <vector>

#include "toolkit/audio/band_filter.h"
#include "toolkit/audio/clip_from_audio.h"
#include "toolkit/audio/hit_finder.h"
#include "toolkit/audio/onset_detection.h"
#include "toolkit/audio/sound_envelope.h"
#include "toolkit/audio/sound_frames.h"
#include "tests/toolkit/audio/test_sounds.h"

namespace {

using namespace qvx_toolkit;
using namespace qvx_test_sounds;

constexpr int32_t kRate = 48000;

const std::vector<float> &Minute() {
    static const std::vector<float> sound = [] {
        std::vector<float> s = silence(60.0, kRate);
        addNoise(s, 0.01f);
        double t = 0.05;
        for (int i = 0; t < 59.5; ++i) {
            addPluck(s, kRate, t, 0.15 + 0.05 * (i % 4), 110.0 * (1 + i % 7), 0.3f + 0.1f * (i % 5));
            if (i % 3 == 0) addClick(s, kRate, (t + 0.12) * 1000.0, 0.6f);
            t += 0.23 + 0.07 * (i % 5);
        }
        for (double start = 2; start < 57; start += 9) addSwellTone(s, kRate, start, 2.5, 330.0, 0.3f);
        return s;
    }();
    return sound;
}

void ClipFromMinute(benchmark::State &state, const AudioClipOptions &options) {
    const std::vector<float> &s = Minute();
    const std::size_t half = s.size() / 2;
    std::size_t events = 0;
    for (auto _ : state) {
        for (std::size_t part = 0; part < 2; ++part) {
            ImportReport report;
            const Clip clip = clipFromAudio(s.data() + part * half, half, kRate, options, "bench", report);
            events += clip.events.size();
        }
    }
    state.counters["events"] = static_cast<double>(events) / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = benchmark::Counter(60.0 * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}

void BM_ClipFromMinute(benchmark::State &state) { ClipFromMinute(state, {}); }
BENCHMARK(BM_ClipFromMinute)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ClipFromMinuteBand(benchmark::State &state) {
    AudioClipOptions o;
    o.bandLowHz = 80;
    o.bandHighHz = 4000;
    ClipFromMinute(state, o);
}
BENCHMARK(BM_ClipFromMinuteBand)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BandFilterMinute(benchmark::State &state) {
    for (auto _ : state) {
        std::vector<float> s = Minute();
        limitToBand(s, kRate, 80, 4000);
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(BM_BandFilterMinute)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EnvelopeMinute(benchmark::State &state) {
    for (auto _ : state) {
        std::vector<float> e = analyticEnergy(Minute());
        benchmark::DoNotOptimize(e.data());
    }
}
BENCHMARK(BM_EnvelopeMinute)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FramesMinute(benchmark::State &state) {
    static const std::vector<float> energy = analyticEnergy(Minute());
    for (auto _ : state) {
        SoundFrames f = analyseFrames(Minute(), energy, kRate, kSharpnessLowHz, kSharpnessHighHz);
        benchmark::DoNotOptimize(f.level.data());
    }
}
BENCHMARK(BM_FramesMinute)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OnsetsMinute(benchmark::State &state) {
    for (auto _ : state) {
        std::vector<Onset> o = detectOnsets(Minute(), kRate, 50, 50, kNoiseFloorDb);
        benchmark::DoNotOptimize(o.data());
    }
}
BENCHMARK(BM_OnsetsMinute)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HitsMinute(benchmark::State &state) {
    static const std::vector<float> energy = analyticEnergy(Minute());
    static const std::vector<Onset> onsets = detectOnsets(Minute(), kRate, 50, 50, kNoiseFloorDb);
    std::vector<std::size_t> at;
    for (const Onset &o : onsets) at.push_back(o.sample);
    for (auto _ : state) {
        const HitLevel level = hitLevel(energy, kRate);
        std::vector<Hit> h = findHits(level, energy, at, HitRules{});
        benchmark::DoNotOptimize(h.data());
    }
}
BENCHMARK(BM_HitsMinute)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
