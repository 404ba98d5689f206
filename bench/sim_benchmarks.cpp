// The actuator simulator on whole clips: whether an effect library of many
// seconds of clips can be simulated in a few seconds. Each clip is rendered
// through the library once, outside the timing; the timed part is the
// simulation of its drive (trace and clip summary) and, separately, the
// per-event metrics with their envelopes.
#include <benchmark/benchmark.h>
#include <quorvantelix.h>

#include <cstdint>
#include <vector>

#include "bench_clips.h"
#include "bench_device.h"
#include "sim/simulation.h"

namespace qvxbench {
namespace {

struct Rendered {
    std::vector<float> drive;
    std::vector<std::size_t> eventStarts;
    int32_t fs;
};

Rendered Render(const Clip &clip) {
    const HapSlicePara para = clip.Para();
    Rendered r{std::vector<float>(static_cast<std::size_t>(Vib_MoveX_OutputLength(&para)), 0.0f),
               {},
               clip.fs};
    Vib_MoveX_Algo(&para, &BenchProfile(), &BenchMotor(), r.drive.data());
    for (std::size_t e = 0; e < clip.events.size() / 9; ++e) {
        const float start = static_cast<float>(clip.events[9 * e]) / 1000.0f;
        r.eventStarts.push_back(static_cast<std::size_t>(start * static_cast<float>(clip.fs)));
    }
    return r;
}

void Simulate(benchmark::State &state, const Rendered &r) {
    for (auto _ : state) {
        qvx_sim::Simulation s = qvx_sim::simulate(r.drive, r.fs, BenchMotor());
        benchmark::DoNotOptimize(s.summary.peakDeviceAccelerationG);
    }
    state.counters["clip_s"] = static_cast<double>(r.drive.size()) / r.fs;
}

void MeasureEvents(benchmark::State &state, const Rendered &r) {
    const qvx_sim::Simulation s = qvx_sim::simulate(r.drive, r.fs, BenchMotor());
    for (auto _ : state) {
        std::vector<qvx_sim::EventMetrics> m = qvx_sim::measureEvents(s.trace, r.eventStarts);
        benchmark::DoNotOptimize(m.data());
    }
    state.counters["events"] = static_cast<double>(r.eventStarts.size());
}

const Rendered &Long() {
    static const Rendered r = Render(Continuous40s());
    return r;
}
const Rendered &Mixed() {
    static const Rendered r = Render(Mixed100());
    return r;
}

// The case names are tokens that must stay as written.
// clang-format off
BENCHMARK_CAPTURE(Simulate, Continuous40.1s/48000Hz, Long())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MeasureEvents, Continuous40.1s/48000Hz, Long())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Simulate, Mixed100events/48000Hz, Mixed())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MeasureEvents, Mixed100events/48000Hz, Mixed())->Unit(benchmark::kMillisecond);
// clang-format on

}  // namespace
}  // namespace qvxbench

BENCHMARK_MAIN();
