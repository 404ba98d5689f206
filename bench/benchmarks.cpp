// Rendering benchmarks through the public entry point, beside plain-loop
// floors of the least work the same outputs need. After the runs the ratios
// the rendering path is held to are printed from the collected medians, so
// one command gives both the timings and the verdicts.
//
// Every timed iteration re-zeroes the output buffer with memset before the
// call: the caller must hand over a zero-filled buffer, so that is the host's
// cost of a render and it stays inside the timing (HostZeroFill/* measures it
// alone). The floors zero their output the same way.
#include <benchmark/benchmark.h>
#include <quorvantelix.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "before_library.h"
#include "bench_clips.h"
#include "bench_device.h"
#include "src/core/design.h"
#include "src/core/log_lines.h"
#include "src/core/simd/kernels.h"
#include "src/drive/drive.h"
#include "floor.h"
#include "src/interface/entry_point.h"
#include "log_sink.h"
#include "src/mapping/mapping.h"
#include "vector_bound.h"

namespace qvxbench {
namespace {

// ---------------------------------------------------------------- cases

struct Case {
    std::string name;
    Clip clip;
    benchmark::TimeUnit unit;
};

std::vector<Case> &Cases() {
    static std::vector<Case> cases = {
        {"Transient/24000Hz", SingleTransient(24000), benchmark::kMicrosecond},
        {"Transient/48000Hz", SingleTransient(48000), benchmark::kMicrosecond},
        {"Continuous300ms/2curves/48000Hz", Continuous300ms(), benchmark::kMicrosecond},
        {"Continuous40.1s/48000Hz", Continuous40s(), benchmark::kMillisecond},
        {"Mixed100events/48000Hz", Mixed100(), benchmark::kMillisecond},
        {"Curves8x8/64points/48000Hz", ManyCurves(64), benchmark::kMillisecond},
        {"Curves8x8/2points/48000Hz", ManyCurves(2), benchmark::kMillisecond},
    };
    return cases;
}

const Case &CaseNamed(const std::string &name) {
    for (const Case &c : Cases()) {
        if (c.name == name) return c;
    }
    std::fprintf(stderr, "no case %s\n", name.c_str());
    std::abort();
}

// Samples the clip's call may write, as a host allocates them.
size_t OutputLength(const Clip &clip) {
    const HapSlicePara para = clip.Para();
    return static_cast<size_t>(Vib_MoveX_OutputLength(&para));
}

// One untimed call with every line kept: the lines per call for the
// counters, the parameters the floors need, and a check that the clip
// renders whole (a benchmark of a refused clip would measure nothing).
struct Rendered {
    qvx::CallOutcome outcome;
    std::vector<std::string> lines;
    std::vector<float> out;
};

Rendered RenderOnce(const Clip &clip) {
    Rendered r;
    r.out.assign(OutputLength(clip), 0.0f);
    const HapSlicePara para = clip.Para();
    ClearCapturedLines();
    SetLogMode(LogMode::kCapture);
    r.outcome = qvx::RenderClip(&para, &BenchProfile(), &BenchMotor(), r.out.data());
    SetLogMode(LogMode::kDiscard);
    r.lines = CapturedLines();
    ClearCapturedLines();
    return r;
}

float PeakOf(const std::vector<float> &v) {
    float peak = 0.0f;
    for (float x : v) peak = std::max(peak, std::fabs(x));
    return peak;
}

size_t CountPrefix(const std::vector<std::string> &lines, const char *prefix) {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string &l) {
        return l.compare(0, std::strlen(prefix), prefix) == 0;
    }));
}

bool CheckCase(const Case &c, bool show) {
    const Rendered r = RenderOnce(c.clip);
    const size_t events = c.clip.events.size() / 9;
    const bool walked = r.outcome.end == qvx::CallEnd::kWalked;
    const size_t rendered = walked ? static_cast<size_t>(std::max(r.outcome.walk.eventIndex, 0)) : 0;
    const bool whole = walked && r.outcome.walk.end == qvx::WalkEnd::kNone;
    // A drive beyond twice Umax renders, but not the clip the case means.
    const bool failed = CountPrefix(r.lines, qvx::logline::kPeakOverTwiceUmax) > 0;
    if (show || !whole || failed) {
        std::fprintf(stderr, "%s: %zu log lines, %zu/%zu events rendered, output peak %.6f\n",
                     c.name.c_str(), r.lines.size(), rendered, events, PeakOf(r.out));
    }
    if (show) {
        for (const std::string &l : r.lines) std::fprintf(stderr, "  | %s\n", l.c_str());
    }
    return whole && !failed;
}

// Each library loaded with --qvx_before or --qvx_before_sse2 must render
// every case to the same samples and lines as the linked one, or its figures
// would time other work.
bool BeforeRendersTheSame() {
    bool same = true;
    for (const BeforeBuild build : {BeforeBuild::kAsBuilt, BeforeBuild::kSse2Only}) {
        const RenderFunction render = BeforeRender(build);
        if (!render) continue;
        for (const Case &c : Cases()) {
            const Rendered now = RenderOnce(c.clip);
            std::vector<float> out(OutputLength(c.clip), 0.0f);
            const HapSlicePara para = c.clip.Para();
            ClearCapturedLines();
            SetLogMode(LogMode::kCapture);
            render(&para, &BenchProfile(), &BenchMotor(), out.data());
            SetLogMode(LogMode::kDiscard);
            const bool sameOut = std::memcmp(out.data(), now.out.data(), out.size() * sizeof(float)) == 0;
            const bool sameLines = CapturedLines() == now.lines;
            ClearCapturedLines();
            if (!sameOut || !sameLines) {
                std::fprintf(stderr, "%s: %s renders other %s\n", c.name.c_str(), BeforeLibraryPath(build).c_str(),
                             sameOut ? "log lines" : "samples");
                same = false;
            }
        }
    }
    return same;
}

// ---------------------------------------------------------------- library

// render is the linked library's entry point or the one loaded with --qvx_before.
void BenchRender(benchmark::State &state, const Case *c, LogMode mode, RenderFunction render) {
    const HapSlicePara para = c->clip.Para();
    const DevPara &profile = BenchProfile();
    const LmpPara &motor = BenchMotor();
    const size_t samples = OutputLength(c->clip);
    const double lines = static_cast<double>(RenderOnce(c->clip).lines.size());
    std::vector<float> out(samples, 0.0f);
    SetLogMode(mode);
    for (auto _ : state) {
        std::memset(out.data(), 0, samples * sizeof(float));
        render(&para, &profile, &motor, out.data());
        benchmark::ClobberMemory();
    }
    SetLogMode(LogMode::kDiscard);
    state.counters["samples/s"] =
        benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["log_lines"] = lines;
}

void BenchLibrary(benchmark::State &state, const Case *c, LogMode mode) {
    BenchRender(state, c, mode, &Vib_MoveX_Algo);
}

void BenchBefore(benchmark::State &state, const Case *c, LogMode mode) {
    BenchRender(state, c, mode, BeforeRender());
}

void BenchBeforeSse2(benchmark::State &state, const Case *c) {
    BenchRender(state, c, LogMode::kDiscard, BeforeRender(BeforeBuild::kSse2Only));
}

// The same with one kernel form forced, for the ratios to that form's bound.
void BenchLibraryForm(benchmark::State &state, const Case *c, qvx::simd::Target form) {
    if (!qvx::simd::ForceTarget(form)) {
        state.SkipWithError("kernel form not available");
        return;
    }
    BenchLibrary(state, c, LogMode::kDiscard);
    qvx::simd::ClearForcedTarget();
}

void BenchZeroFill(benchmark::State &state, const Case *c) {
    const size_t samples = OutputLength(c->clip);
    std::vector<float> out(samples, 0.0f);
    for (auto _ : state) {
        std::memset(out.data(), 0, samples * sizeof(float));
        benchmark::ClobberMemory();
    }
    state.counters["samples/s"] =
        benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsIterationInvariantRate);
}

// ---------------------------------------------------------------- floors

// Rate and sample counts of the clip's single continuous event, as the
// library derives them: 8000 Hz processing for clips of 1.1 s or more.
ContinuousFloorPlan PlanContinuous(const Clip &clip) {
    ContinuousFloorPlan p{};
    const float seconds = static_cast<float>(clip.totalTime) / 1000.0f;
    p.rate = static_cast<double>(seconds) > 1.1 ? 8000 : 24000;
    const float duration = static_cast<float>(clip.events[2]) / 1000.0f;
    p.synthLen = static_cast<int32_t>(std::floor(duration * static_cast<float>(p.rate)));
    p.fadeLen = static_cast<int32_t>(std::floor(static_cast<float>(p.rate) * 0.02f));
    p.outRate = clip.fs;
    p.outLen = static_cast<int32_t>(static_cast<float>(p.synthLen) *
                                    (static_cast<float>(clip.fs) / static_cast<float>(p.rate)));
    p.frequency = 170.0f;
    p.amplitude = BenchProfile().contGainTable[5];
    return p;
}

void BenchContinuousFloor(benchmark::State &state, const Case *c) {
    const ContinuousFloorPlan plan = PlanContinuous(c->clip);
    const size_t samples = OutputLength(c->clip);
    const size_t start = static_cast<size_t>(c->clip.events[0]) * static_cast<size_t>(c->clip.fs) / 1000;
    std::vector<float> synth(static_cast<size_t>(plan.synthLen));
    std::vector<float> out(samples, 0.0f);
    for (auto _ : state) {
        std::memset(out.data(), 0, samples * sizeof(float));
        ContinuousFloor(plan, BenchMotor(), synth.data(), out.data() + start);
        benchmark::ClobberMemory();
    }
    state.counters["samples/s"] =
        benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["sinf"] = plan.synthLen;
}

void BenchVectorBound(benchmark::State &state, const Case *c, VectorBound bound) {
    const ContinuousFloorPlan plan = PlanContinuous(c->clip);
    const size_t samples = OutputLength(c->clip);
    const size_t start = static_cast<size_t>(c->clip.events[0]) * static_cast<size_t>(c->clip.fs) / 1000;
    const qvx::simd::KernelTable &kernels = *qvx::simd::KernelsFor(bound.form);
    std::vector<float> synth(static_cast<size_t>(plan.synthLen)), voltage(synth.size());
    std::vector<float> out(samples, 0.0f);
    for (auto _ : state) {
        std::memset(out.data(), 0, samples * sizeof(float));
        bound.run(kernels, plan, BenchMotor(), synth.data(), voltage.data(), out.data() + start);
        benchmark::ClobberMemory();
    }
    state.counters["samples/s"] =
        benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsIterationInvariantRate);
}

// A bound that computed anything else than the scalar floor would not bound
// the same work: each one's output must equal the floor's to the bit, and its
// voltage pass the library's own inverse model.
bool BoundsComputeTheFloor() {
    const Case &c = CaseNamed("Continuous40.1s/48000Hz");
    const ContinuousFloorPlan plan = PlanContinuous(c.clip);
    const size_t outLen = static_cast<size_t>(plan.outLen);
    std::vector<float> synth(static_cast<size_t>(plan.synthLen)), floorOut(outLen, 0.0f);
    ContinuousFloor(plan, BenchMotor(), synth.data(), floorOut.data());
    bool same = true;
    for (const VectorBound &bound : VectorBounds()) {
        std::vector<float> boundSynth(synth.size()), voltage(synth.size()), out(outLen, 0.0f);
        bound.run(*qvx::simd::KernelsFor(bound.form), plan, BenchMotor(), boundSynth.data(), voltage.data(),
                  out.data());
        std::vector<float> libraryVoltage = boundSynth;
        qvx::DispToVoltage(libraryVoltage.data(), plan.synthLen, &BenchMotor(), plan.rate);
        const bool sameOut = std::memcmp(out.data(), floorOut.data(), outLen * sizeof(float)) == 0;
        const bool sameVoltage =
            std::memcmp(voltage.data(), libraryVoltage.data(), voltage.size() * sizeof(float)) == 0;
        if (!sameOut || !sameVoltage) {
            std::fprintf(stderr, "vectorised floor (%s): %s\n", qvx::simd::TargetName(bound.form),
                         sameOut ? "voltage differs from the library's inverse model"
                                 : "output differs from the scalar floor");
            same = false;
        }
    }
    return same;
}

// The transient's wave, stretch and span as the library chose them: the
// class and mapping the call leaves in the exported state, and the
// library's own choice of bank entry from them.
TransientFloorPlan PlanTransient(const Clip &clip) {
    const Rendered r = RenderOnce(clip);
    if (r.outcome.end != qvx::CallEnd::kWalked || r.outcome.walk.end != qvx::WalkEnd::kNone ||
        r.outcome.walk.eventIndex != 1) {
        std::fprintf(stderr, "transient floor: the clip is not one rendered transient\n");
        std::abort();
    }
    const DevPara &d = BenchProfile();
    RealIS mapped = realIS;
    int32_t waveClass = isAWave;
    qvx::RenderContext ctx{};
    ctx.devPara = &d;
    ctx.realIS = &mapped;
    ctx.isAWave = &waveClass;
    const qvx::TransientWave wave = qvx::SelectTransientWave(&ctx);
    TransientFloorPlan p{};
    p.wave = d.awaveBank[waveClass][wave.NearFreqIndex];
    p.storedLen = static_cast<int32_t>(d.awaveLen[waveClass][wave.NearFreqIndex]);
    p.waveLen = wave.AwaveLen;
    p.stretchRate = static_cast<int32_t>(static_cast<float>(qvx::kBankRate) *
                                         d.awaveFreq[wave.NearFreqIndex] / mapped.transFreq);
    p.limit = mapped.limit;
    p.outRate = clip.fs;
    p.outLen = static_cast<int32_t>(static_cast<float>(wave.AwaveLen) *
                                    (static_cast<float>(clip.fs) / static_cast<float>(qvx::kBankRate)));
    p.intensity = mapped.intensity;
    return p;
}

void BenchTransientFloor(benchmark::State &state, const Case *c) {
    const TransientFloorPlan plan = PlanTransient(c->clip);
    const size_t samples = OutputLength(c->clip);
    const size_t start = static_cast<size_t>(c->clip.events[0]) * static_cast<size_t>(c->clip.fs) / 1000;
    std::vector<float> scratch(static_cast<size_t>(plan.waveLen));
    std::vector<float> out(samples, 0.0f);
    for (auto _ : state) {
        std::memset(out.data(), 0, samples * sizeof(float));
        TransientFloor(plan, BenchMotor(), scratch.data(), out.data() + start);
        benchmark::ClobberMemory();
    }
    state.counters["samples/s"] =
        benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsIterationInvariantRate);
}

// ---------------------------------------------------------------- registry

const char *const kFloorLong = "Floor/Continuous40.1s/48000Hz";
const char *const kZeroFillLong = "HostZeroFill/Continuous40.1s/48000Hz";
const std::string kBoundLong = "VectorFloor/Continuous40.1s/48000Hz/";
const std::string kBefore = "Before/";
// The before library's SSE2-only build, beside the linked library's SSE2 form.
const std::string kSse2Form = "/form:sse2";

// Every library run, and the same run of the library loaded with
// --qvx_before under "Before/".
struct LibraryRun {
    std::string name;
    const Case *c;
    LogMode mode;
};

std::vector<LibraryRun> &LibraryRuns() {
    static std::vector<LibraryRun> runs;
    return runs;
}

void RegisterLibrary(const std::string &name, const Case *c, LogMode mode) {
    LibraryRuns().push_back({name, c, mode});
    benchmark::RegisterBenchmark(name.c_str(), BenchLibrary, c, mode)->Unit(c->unit);
    if (BeforeRender()) {
        benchmark::RegisterBenchmark((kBefore + name).c_str(), BenchBefore, c, mode)->Unit(c->unit);
    }
}

void RegisterAll() {
    const std::vector<VectorBound> bounds = VectorBounds();
    for (const Case &c : Cases()) {
        const bool transient = c.name.rfind("Transient/", 0) == 0;
        RegisterLibrary(c.name + (transient ? "/log:discard" : ""), &c, LogMode::kDiscard);
        if (transient) {
            RegisterLibrary(c.name + "/log:format", &c, LogMode::kFormat);
            benchmark::RegisterBenchmark(("Floor/" + c.name).c_str(), BenchTransientFloor, &c)->Unit(c.unit);
        }
        // Each case under every vector form, whichever the CPU would pick.
        for (const VectorBound &bound : bounds) {
            const std::string form = qvx::simd::TargetName(bound.form);
            benchmark::RegisterBenchmark((c.name + "/form:" + form).c_str(), BenchLibraryForm, &c, bound.form)
                ->Unit(c.unit);
        }
        if (BeforeRender(BeforeBuild::kSse2Only)) {
            benchmark::RegisterBenchmark((kBefore + c.name + kSse2Form).c_str(), BenchBeforeSse2, &c)->Unit(c.unit);
        }
    }
    const Case *mixed = &CaseNamed("Mixed100events/48000Hz");
    RegisterLibrary("Mixed100events/48000Hz/log:format", mixed, LogMode::kFormat);
    const Case *longClip = &CaseNamed("Continuous40.1s/48000Hz");
    benchmark::RegisterBenchmark(kFloorLong, BenchContinuousFloor, longClip)->Unit(longClip->unit);
    for (const VectorBound &bound : bounds) {
        const std::string form = qvx::simd::TargetName(bound.form);
        benchmark::RegisterBenchmark((kBoundLong + form).c_str(), BenchVectorBound, longClip, bound)
            ->Unit(longClip->unit);
    }
    benchmark::RegisterBenchmark(kZeroFillLong, BenchZeroFill, longClip)->Unit(longClip->unit);
}

// ---------------------------------------------------------------- ratios

// Console output as usual, and the median CPU time of every benchmark kept
// (the median aggregate when there are repetitions, the median of the
// reported runs otherwise), for the ratios printed at the end. CPU time,
// because the machine may be shared: time spent descheduled is not ours.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Colour only on a terminal, so that a log file of a run stays plain.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred) continue;
            const double ns = run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") medians_[name] = ns;
                // A percentage aggregate holds the plain fraction, not a time.
                if (run.aggregate_name == "cv") cv_[name] = run.cpu_accumulated_time;
            } else {
                single_[name].push_back(ns);
            }
        }
    }

    void PrintRatios() const {
        std::printf("\nMedians (CPU time%s) and ratios\n", medians_.empty() ? ", single runs" : " over repetitions");
        const auto us = [](double ns) { return ns / 1e3; };
        // Long continuous clip against its floor.
        double lib, floor, zero;
        if (Get("Continuous40.1s/48000Hz", &lib) && Get(kFloorLong, &floor)) {
            std::printf("  40.1 s continuous clip: library %.3f ms%s, floor %.3f ms%s -> %.3fx (target <= 1.3x)\n",
                        lib / 1e6, Noise("Continuous40.1s/48000Hz").c_str(), floor / 1e6, Noise(kFloorLong).c_str(),
                        lib / floor);
            if (Get(kZeroFillLong, &zero) && floor > zero) {
                std::printf("    without the host's zero-fill (%.3f ms): %.3f ms vs %.3f ms -> %.3fx\n", zero / 1e6,
                            (lib - zero) / 1e6, (floor - zero) / 1e6, (lib - zero) / (floor - zero));
            }
        }
        for (const VectorBound &bound : VectorBounds()) {
            const std::string form = qvx::simd::TargetName(bound.form);
            const double target = bound.form == qvx::simd::Target::kAvx2 ? 1.4 : 1.25;
            double formLib, formBound;
            if (Get("Continuous40.1s/48000Hz/form:" + form, &formLib) && Get(kBoundLong + form, &formBound)) {
                std::printf("    %s: library %.3f ms%s, vectorised floor %.3f ms%s -> %.3fx (target <= %.2fx)\n",
                            form.c_str(), formLib / 1e6, Noise("Continuous40.1s/48000Hz/form:" + form).c_str(),
                            formBound / 1e6, Noise(kBoundLong + form).c_str(), formLib / formBound, target);
            }
        }
        double many, few;
        if (Get("Curves8x8/64points/48000Hz", &many) && Get("Curves8x8/2points/48000Hz", &few)) {
            std::printf("  8+8 curves, 64 points vs 2 points: %.3f ms%s vs %.3f ms%s -> %.3fx (target <= 1.2x)\n",
                        many / 1e6, Noise("Curves8x8/64points/48000Hz").c_str(), few / 1e6,
                        Noise("Curves8x8/2points/48000Hz").c_str(), many / few);
        }
        for (const char *rate : {"24000Hz", "48000Hz"}) {
            const std::string base = std::string("Transient/") + rate;
            double discard, format, tfloor;
            if (Get(base + "/log:discard", &discard) && Get(base + "/log:format", &format)) {
                std::printf("  single transient at %s: %.2f us with lines discarded (samples and work), "
                            "+%.2f us to format its %s lines -> %.2f us\n",
                            rate, us(discard), us(format - discard), Lines(base).c_str(), us(format));
                if (Get("Floor/" + base, &tfloor)) {
                    std::printf("    its floor %.2f us -> %.2fx the floor with lines discarded\n", us(tfloor),
                                discard / tfloor);
                }
            }
        }
        double mixedD, mixedF;
        if (Get("Mixed100events/48000Hz", &mixedD) && Get("Mixed100events/48000Hz/log:format", &mixedF)) {
            std::printf("  100 mixed events: %.3f ms with lines discarded, +%.3f ms to format them\n",
                        mixedD / 1e6, (mixedF - mixedD) / 1e6);
            for (const VectorBound &bound : VectorBounds()) {
                double formMixed;
                const std::string form = qvx::simd::TargetName(bound.form);
                if (Get("Mixed100events/48000Hz/form:" + form, &formMixed)) {
                    std::printf("    %s: %.3f ms%s\n", form.c_str(), formMixed / 1e6,
                                Noise("Mixed100events/48000Hz/form:" + form).c_str());
                }
            }
        }
        if (BeforeRender()) PrintAgainstBefore();
    }

    // Every library run against the same run of the library loaded with
    // --qvx_before: the form the CPU picks, and each vector form forced. A
    // forced SSE2 form is set against the before library's SSE2-only build
    // when one is loaded (--qvx_before_sse2), else against its own choice.
    void PrintAgainstBefore() const {
        const std::vector<VectorBound> bounds = VectorBounds();
        std::printf("\n  against %s (before), us; speed-up = before / now\n", BeforeLibraryPath().c_str());
        if (BeforeRender(BeforeBuild::kSse2Only)) {
            std::printf("  sse2 against its SSE2-only build %s\n", BeforeLibraryPath(BeforeBuild::kSse2Only).c_str());
        }
        std::printf("    %-40s %10s %10s %8s", "run", "before", "now", "speed-up");
        for (const VectorBound &bound : bounds) {
            std::printf(" %10s %8s", qvx::simd::TargetName(bound.form), "speed-up");
        }
        std::printf("\n");
        double slowest = 0.0;
        std::string slowestName;
        for (const LibraryRun &run : LibraryRuns()) {
            double before, now;
            if (!Get(kBefore + run.name, &before) || !Get(run.name, &now)) continue;
            std::printf("    %-40s %10.1f %10.1f %7.2fx", run.name.c_str(), before / 1e3, now / 1e3, before / now);
            const auto note = [&](const std::string &name, double ratio) {
                if (slowestName.empty() || ratio < slowest) {
                    slowest = ratio;
                    slowestName = name;
                }
            };
            note(run.name, before / now);
            for (const VectorBound &bound : bounds) {
                const std::string formRun = run.c->name + "/form:" + qvx::simd::TargetName(bound.form);
                double formNow, formBefore = before;
                if (run.mode == LogMode::kDiscard && Get(formRun, &formNow)) {
                    if (formRun == run.c->name + kSse2Form) Get(kBefore + run.c->name + kSse2Form, &formBefore);
                    std::printf(" %10.1f %7.2fx", formNow / 1e3, formBefore / formNow);
                    note(formRun, formBefore / formNow);
                } else {
                    std::printf(" %10s %8s", "", "");
                }
            }
            std::printf("\n");
        }
        double mixedBefore, mixedNow;
        if (Get(kBefore + "Mixed100events/48000Hz", &mixedBefore) && Get("Mixed100events/48000Hz", &mixedNow)) {
            std::printf("    100 mixed events: %.3fx faster (target >= 1.3x)\n", mixedBefore / mixedNow);
        }
        if (!slowestName.empty()) {
            std::printf("    least speed-up: %.3fx, %s (target: no run slower, >= 1x)\n", slowest,
                        slowestName.c_str());
        }
    }

    void SetLines(const std::string &name, size_t lines) { lines_[name] = lines; }

  private:
    bool Get(const std::string &name, double *ns) const {
        const auto m = medians_.find(name);
        if (m != medians_.end()) {
            *ns = m->second;
            return true;
        }
        const auto s = single_.find(name);
        if (s == single_.end() || s->second.empty()) return false;
        std::vector<double> v = s->second;
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        *ns = v[v.size() / 2];
        return true;
    }
    std::string Noise(const std::string &name) const {
        const auto c = cv_.find(name);
        if (c == cv_.end()) return "";
        char buf[48];
        std::snprintf(buf, sizeof buf, " (cv %.1f%%)", 100.0 * c->second);
        return buf;
    }
    std::string Lines(const std::string &transientName) const {
        const auto l = lines_.find(transientName);
        return l == lines_.end() ? "its" : std::to_string(l->second);
    }

    std::map<std::string, double> medians_, cv_;
    std::map<std::string, std::vector<double>> single_;
    std::map<std::string, size_t> lines_;
};

// --qvx_digest prints, per case, a digest of the output samples' bits and
// of the log lines: an optimisation of the rendering path must leave every
// one of them as it was.
uint64_t Fnv1a(const void *data, size_t size, uint64_t h) {
    const unsigned char *p = static_cast<const unsigned char *>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

int PrintDigests() {
    for (const Case &c : Cases()) {
        const Rendered r = RenderOnce(c.clip);
        const uint64_t out = Fnv1a(r.out.data(), r.out.size() * sizeof(float), 14695981039346656037ull);
        uint64_t log = 14695981039346656037ull;
        for (const std::string &l : r.lines) log = Fnv1a(l.c_str(), l.size() + 1, log);
        std::printf("%-34s out %016llx  log %016llx  (%zu samples, %zu lines)\n", c.name.c_str(),
                    static_cast<unsigned long long>(out), static_cast<unsigned long long>(log), r.out.size(),
                    r.lines.size());
    }
    return 0;
}

// --qvx_once=NAME renders one case (for profilers), --qvx_repeat=N times
// with the output re-zeroed each time; --qvx_once=floor runs the long
// clip's floor instead, --qvx_once=vectorfloor its vectorised floor.
// --qvx_form=NAME forces a kernel form for these and for --qvx_digest (given
// before them). --qvx_before=LIB adds the Before/ runs of that shared library
// and makes --qvx_once render a case with it instead; --qvx_before_sse2=LIB
// adds the Before/CASE/form:sse2 runs of its SSE2-only build (and serves
// --qvx_once when given alone).
int RunOnce(const std::string &name, int repeat) {
    if (name == "floor") {
        const Case &c = CaseNamed("Continuous40.1s/48000Hz");
        const ContinuousFloorPlan plan = PlanContinuous(c.clip);
        std::vector<float> synth(static_cast<size_t>(plan.synthLen));
        std::vector<float> out(OutputLength(c.clip), 0.0f);
        const size_t start = static_cast<size_t>(c.clip.events[0]) * static_cast<size_t>(c.clip.fs) / 1000;
        for (int i = 0; i < repeat; ++i) {
            std::fill(out.begin(), out.end(), 0.0f);
            ContinuousFloor(plan, BenchMotor(), synth.data(), out.data() + start);
        }
        std::printf("floor peak %f\n", PeakOf(out));
        return 0;
    }
    if (name == "vectorfloor") {
        const Case &c = CaseNamed("Continuous40.1s/48000Hz");
        const ContinuousFloorPlan plan = PlanContinuous(c.clip);
        const qvx::simd::KernelTable &kernels = qvx::simd::Kernels();
        const VectorBound *bound = nullptr;
        const std::vector<VectorBound> bounds = VectorBounds();
        for (const VectorBound &b : bounds) {
            if (b.form == kernels.target) bound = &b;
        }
        if (!bound) {
            std::fprintf(stderr, "no vectorised floor for the %s form\n", kernels.name);
            return 2;
        }
        std::vector<float> synth(static_cast<size_t>(plan.synthLen)), voltage(synth.size());
        std::vector<float> out(OutputLength(c.clip), 0.0f);
        const size_t start = static_cast<size_t>(c.clip.events[0]) * static_cast<size_t>(c.clip.fs) / 1000;
        for (int i = 0; i < repeat; ++i) {
            std::fill(out.begin(), out.end(), 0.0f);
            bound->run(kernels, plan, BenchMotor(), synth.data(), voltage.data(), out.data() + start);
        }
        std::printf("vectorised floor (%s) peak %f\n", kernels.name, PeakOf(out));
        return 0;
    }
    const Case &c = CaseNamed(name);
    const HapSlicePara para = c.clip.Para();
    std::vector<float> out(OutputLength(c.clip), 0.0f);
    RenderFunction render = &Vib_MoveX_Algo;
    if (BeforeRender()) {
        render = BeforeRender();
    } else if (BeforeRender(BeforeBuild::kSse2Only)) {
        render = BeforeRender(BeforeBuild::kSse2Only);
    }
    for (int i = 0; i < repeat; ++i) {
        std::fill(out.begin(), out.end(), 0.0f);
        render(&para, &BenchProfile(), &BenchMotor(), out.data());
    }
    std::printf("%s peak %f\n", name.c_str(), PeakOf(out));
    return 0;
}

}  // namespace
}  // namespace qvxbench

int main(int argc, char **argv) {
    using namespace qvxbench;
    bool showLog = false;
    std::string once;
    int repeat = 1;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--qvx_show_log") {
            showLog = true;
        } else if (arg == "--qvx_digest") {
            return PrintDigests();
        } else if (arg.rfind("--qvx_once=", 0) == 0) {
            once = arg.substr(11);
        } else if (arg.rfind("--qvx_repeat=", 0) == 0) {
            repeat = std::max(1, std::atoi(arg.c_str() + 13));
        } else if (arg.rfind("--qvx_before=", 0) == 0) {
            if (!LoadBeforeLibrary(arg.substr(13))) return 2;
        } else if (arg.rfind("--qvx_before_sse2=", 0) == 0) {
            if (!LoadBeforeLibrary(arg.substr(18), BeforeBuild::kSse2Only)) return 2;
        } else if (arg.rfind("--qvx_form=", 0) == 0) {
            qvx::simd::Target form;
            if (!qvx::simd::TargetNamed(arg.c_str() + 11, &form) || !qvx::simd::ForceTarget(form)) {
                std::fprintf(stderr, "no kernel form %s here\n", arg.c_str() + 11);
                return 2;
            }
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (!once.empty()) return RunOnce(once, repeat);

    if (!BoundsComputeTheFloor()) return 1;
    if (!BeforeRendersTheSame()) return 1;
    bool allRender = true;
    for (const Case &c : Cases()) allRender = CheckCase(c, showLog) && allRender;
    if (!allRender) {
        std::fprintf(stderr, "a clip does not render whole with the bench profile: fix bench/ first\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RegisterAll();
    RatioReporter reporter;
    for (const Case &c : Cases()) reporter.SetLines(c.name, RenderOnce(c.clip).lines.size());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
