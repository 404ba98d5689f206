// check on whole clips: the 40 s clip and the mixed clip of 100 events, end
// to end and part by part (the library's render, the simulation of the whole
// drive, the isolation of every event by rendering and simulating without
// it, the figures on the events' own contributions), render --simulate's
// simulation of the same clips, and a batch of 100 clip files on 3 devices
// on every core, as `quorvantelix check` runs it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench_clips.h"
#include "bringup/motor_make.h"
#include "bringup/profile_make.h"
#include "toolkit/check/check_batch.h"
#include "toolkit/check/clip_check.h"
#include "toolkit/session/clip_simulation.h"
#include "toolkit/session/event_isolation.h"
#include "toolkit/device/default_actuator.h"
#include "toolkit/device/profile_io.h"
#include "sim/metrics/envelope.h"
#include "sim/metrics/response_figures.h"
#include "sim/model/forward_simulation.h"

namespace qvxbench {
namespace {

namespace tk = qvx_toolkit;

// The benchmark clip in the toolkit's record: events and 64-slot curves.
tk::Clip ToolkitClip(const Clip &c) {
    tk::Clip clip;
    // Nine integers make one event and the first five go into the record. A group cut short at the
    // end is left out: 20 integers give two events and the last two are ignored.
    for (std::size_t e = 0; e + 9 <= c.events.size(); e += 9) {
        clip.events.push_back({c.events[e], c.events[e + 1], c.events[e + 2], c.events[e + 3],
                               c.events[e + 4]});
    }
    const auto curves = [](const std::vector<int32_t> &times, const std::vector<int32_t> &values) {
        std::vector<tk::Curve> out;
        // Curves lie end to end in fixed blocks of kCurveSlots, and times and values share one
        // index, so both arrays need the same layout and length.
        for (std::size_t at = 0; at + tk::kCurveSlots <= times.size(); at += tk::kCurveSlots) {
            tk::Curve curve;
            for (std::size_t k = 0; k < tk::kCurveSlots; ++k) {
                // Times must rise within a curve, so the first one that doesn't ends it and the
                // unused slots stay out. Times 0, 50, 100, 0 give three points. The first slot is
                // kept whatever it holds, so a block never yields an empty curve.
                if (k > 0 && times[at + k] <= times[at + k - 1]) break;
                curve.push_back({times[at + k], values[at + k]});
            }
            out.push_back(curve);
        }
        return out;
    };
    clip.intensityCurves = curves(c.intsyTime, c.intsyValue);
    clip.sharpnessCurves = curves(c.sharpTime, c.sharpValue);
    clip.totalTime = c.totalTime;
    clip.fs = c.fs;
    return clip;
}

// The NaN stands where the made devices of Batch100x3 give their displacement limit of 0.45 mm:
// this device states none.
tk::Device BuiltIn() {
    return {tk::defaultProfile(), tk::defaultMotor(), std::nan(""), "built-in", "built-in"};
}

// One clip with the result of every stage, so that a benchmark can time a single stage on the
// finished output of those before it.
struct Prepared {
    tk::Clip clip;
    tk::Device device = BuiltIn();
    tk::RenderResult full;
    qvx_sim::Trace trace;
    std::vector<tk::OwnResponse> own;
};

// The order is fixed by the data: the simulation reads the render's samples, and the isolation
// needs both the full render and its trace to compare against.
Prepared Prepare(const Clip &c) {
    Prepared p;
    p.clip = ToolkitClip(c);
    p.full = tk::renderClipLocked(p.clip, *p.device.profile, p.device.motor);
    p.trace = qvx_sim::simulateDrive(p.full.samples, p.clip.fs, p.device.motor);
    p.own = tk::isolateEvents(p.clip, *p.device.profile, p.device.motor, p.full, p.trace, {},
                              p.full.walk.eventsRendered);
    return p;
}

// Built on the first call and then shared by every case on this clip. The capture macro evaluates
// its arguments when a case runs, so the preparation falls before the timed loop, and a clip whose
// cases are all filtered out is never prepared.
const Prepared &Long() {
    static const Prepared p = Prepare(Continuous40s());
    return p;
}
const Prepared &Mixed() {
    static const Prepared p = Prepare(Mixed100());
    return p;
}

// Takes just the clip and the device from p, so the check starts from nothing. The prepared render
// serves the event counter alone.
void CheckClip(benchmark::State &state, const Prepared &p) {
    for (auto _ : state) {
        tk::ClipCheck c = tk::checkClip(p.clip, "bench", p.device, "built-in");
        benchmark::DoNotOptimize(c.warnings.data());
    }
    state.counters["events"] = static_cast<double>(p.full.walk.eventsRendered);
}

// render --simulate without a CSV or plot: the whole drive's run and its
// summary, and each event's figures on its own contribution.
void SimulateRendered(benchmark::State &state, const Prepared &p) {
    for (auto _ : state) {
        tk::ClipSimulation s =
            tk::simulateRenderedEvents(p.clip, p.full, *p.device.profile, p.device.motor, "built-in",
                                       qvx_sim::kTypicalPhoneMassKg, std::nan(""), false);
        benchmark::DoNotOptimize(s.simulation.events.data());
    }
}

void Render(benchmark::State &state, const Prepared &p) {
    for (auto _ : state) {
        tk::RenderResult r = tk::renderClipLocked(p.clip, *p.device.profile, p.device.motor);
        benchmark::DoNotOptimize(r.samples.data());
    }
}

// Simulates the prepared render, which keeps the cost of rendering out of this figure.
void SimulateWhole(benchmark::State &state, const Prepared &p) {
    for (auto _ : state) {
        qvx_sim::Trace t = qvx_sim::simulateDrive(p.full.samples, p.clip.fs, p.device.motor);
        benchmark::DoNotOptimize(t.deviceAccelerationG.data());
    }
}

// The full render and the trace come ready from Prepare, so the time is that of the work done per
// event and not of the baseline.
void IsolateEvents(benchmark::State &state, const Prepared &p) {
    for (auto _ : state) {
        std::vector<tk::OwnResponse> own = tk::isolateEvents(
            p.clip, *p.device.profile, p.device.motor, p.full, p.trace, {}, p.full.walk.eventsRendered);
        benchmark::DoNotOptimize(own.data());
    }
}

// The metrics alone: envelopes and figures of every own contribution.
void Metrics(benchmark::State &state, const Prepared &p) {
    for (auto _ : state) {
        for (const tk::OwnResponse &o : p.own) {
            const std::vector<double> e = qvx_sim::hilbertEnvelope(o.accelerationG);
            // The envelope is made inside the loop and counts towards the time. driveLast is
            // itself part of the drive, hence the + 1: from 4800 to 9599 is 4800 samples, counted
            // from the start of the contribution.
            qvx_sim::ResponseFigures f =
                qvx_sim::measureResponse(o.accelerationG, e, p.clip.fs, 0, o.driveLast - o.from + 1);
            benchmark::DoNotOptimize(f.peakG);
        }
    }
}

// 100 clip files (the examples and the real-world samples, over and over)
// on the built-in device and two made with the bring-up.
void Batch100x3(benchmark::State &state) {
    std::vector<std::string> sources;
    for (const char *dir : {QVX_BENCH_EXAMPLES_DIR, QVX_BENCH_SAMPLES_DIR}) {
        for (const auto &entry : std::filesystem::recursive_directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (tk::isClipPath(entry.path().string()) &&
                name.find("default_") == std::string::npos && name != "long_clip.ahap") {
                sources.push_back(entry.path().string());
            }
        }
    }
    std::sort(sources.begin(), sources.end());
    std::vector<std::string> clips;
    for (std::size_t k = 0; clips.size() < 100; ++k) clips.push_back(sources[k % sources.size()]);

    std::vector<tk::NamedDevice> devices;
    devices.push_back({"built-in", "", "", BuiltIn()});
    for (double hz : {150.0, 240.0}) {
        qvx_bringup::MotorDatasheet sheet;
        sheet.resonanceHz = hz;
        sheet.mechanicalQ = 12;
        sheet.movingMassG = hz < 200 ? 1.6 : 2.0;
        sheet.coilResistanceOhm = hz < 200 ? 24 : 8;
        sheet.ratedVoltageV = 2;
        sheet.ratedAccelerationG = hz < 200 ? 0.6 : 1.2;
        sheet.displacementLimitMm = 0.45;
        const LmpPara motor = qvx_bringup::makeMotor(sheet).record;
        devices.push_back({"made " + std::to_string(static_cast<int>(hz)) + " Hz", "", "",
                           {qvx_bringup::makeProfile(motor), motor, 0.45, "made", "made"}});
    }
    std::size_t warnings = 0;
    for (auto _ : state) {
        tk::BatchResult b = tk::checkBatch(clips, devices, {});
        warnings = b.warnings();
        benchmark::DoNotOptimize(b.cells.data());
    }
    state.counters["checks"] = static_cast<double>(clips.size() * devices.size());
    state.counters["warnings"] = static_cast<double>(warnings);
}

// Eight clips of 60 events checked by N workers, each taking the next clip as
// checkBatch's workers do: how far `check -j N` scales when every event is
// rendered again without it. Real time: the workers' CPU is not the
// caller's.
void CheckEightClips(benchmark::State &state) {
    std::vector<tk::Clip> clips;
    for (int32_t v = 0; v < 8; ++v) clips.push_back(ToolkitClip(Mixed60(v)));
    const tk::Device device = BuiltIn();
    const unsigned jobs = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        std::atomic<std::size_t> next{0};
        std::vector<tk::ClipCheck> checks(clips.size());
        const auto work = [&] {
            for (std::size_t i; (i = next.fetch_add(1)) < clips.size();)
                checks[i] = tk::checkClip(clips[i], "bench", device, "built-in");
        };
        std::vector<std::thread> pool;
        for (unsigned t = 1; t < jobs; ++t) pool.emplace_back(work);
        work();
        for (std::thread &t : pool) t.join();
        benchmark::DoNotOptimize(checks.data());
    }
}

// The renders alone of one such check, one after another: the full clip and
// the clip without each of its events (samples only, as isolateEvents asks
// them), the part every worker does under the library's one lock.
void RenderEveryEventOut(benchmark::State &state) {
    const tk::Clip clip = ToolkitClip(Mixed60(0));
    const tk::Device device = BuiltIn();
    for (auto _ : state) {
        tk::RenderResult full = tk::renderClipLocked(clip, *device.profile, device.motor);
        benchmark::DoNotOptimize(full.samples.data());
        for (std::size_t e = 0; e < clip.events.size(); ++e) {
            tk::Clip without = clip;
            without.events.erase(without.events.begin() + static_cast<std::ptrdiff_t>(e));
            static std::mutex lock;
            std::vector<float> r = tk::renderSamplesUnder(lock, without, *device.profile, device.motor);
            benchmark::DoNotOptimize(r.data());
        }
    }
}

// The case names are tokens that must stay as written.
// clang-format off
BENCHMARK_CAPTURE(CheckClip, Continuous40.1s/48000Hz, Long())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SimulateRendered, Continuous40.1s/48000Hz, Long())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Render, Continuous40.1s/48000Hz, Long())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SimulateWhole, Continuous40.1s/48000Hz, Long())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IsolateEvents, Continuous40.1s/48000Hz, Long())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Metrics, Continuous40.1s/48000Hz, Long())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CheckClip, Mixed100events/48000Hz, Mixed())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SimulateRendered, Mixed100events/48000Hz, Mixed())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Render, Mixed100events/48000Hz, Mixed())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SimulateWhole, Mixed100events/48000Hz, Mixed())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IsolateEvents, Mixed100events/48000Hz, Mixed())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Metrics, Mixed100events/48000Hz, Mixed())->Unit(benchmark::kMillisecond);
BENCHMARK(CheckEightClips)->Name("CheckEightClips/60events/jobs")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RenderEveryEventOut)->Name("RenderEveryEventOut/60events")->Unit(benchmark::kMillisecond);
BENCHMARK(Batch100x3)->Unit(benchmark::kMillisecond)->UseRealTime();
// clang-format on

}  // namespace
}  // namespace qvxbench

// Defines main, which has to be outside the namespaces.
BENCHMARK_MAIN();
