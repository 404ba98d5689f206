// Rendering benchmarks through the public entry point, beside measured lower
// bounds of the same clips (bounds.h). After the runs each case is printed
// as a multiple of its bound, with the other ratios the rendering path is
// held to, from the collected medians, so one command gives both the
// timings and the verdicts.
//
// Every timed iteration re-zeroes the output buffer with memset before the
// call: the caller must hand over a zero-filled buffer, so that is the host's
// cost of a render and it stays inside the timing (HostZeroFill/* measures it
// alone). The bounds zero their output the same way.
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

#include "bench/bounds.h"
#include "before_library.h"
#include "bench_clips.h"
#include "bench_device.h"
#include "src/core/design.h"
#include "src/core/log_lines.h"
#include "src/core/math/elementary.h"
#include "src/core/simd/kernels.h"
#include "src/drive/drive.h"
#include "src/interface/entry_point.h"
#include "log_sink.h"
#include "src/mapping/mapping.h"

namespace qvxbench {
namespace {

// ---------------------------------------------------------------- cases

struct Case {
    // The key for everything that follows: the benchmark names, the lookups in RatioReporter and
    // --qvx_once all use this text. The prefix "Transient/" also decides in RegisterAll which
    // cases get a transient floor and two log modes.
    std::string name;
    Clip clip;
    benchmark::TimeUnit unit;
};

// Built on the first call and then kept for the whole run. Registered benchmarks hold pointers to
// its elements, so nothing may be added, removed or reordered once RegisterAll has run, or those
// pointers would dangle.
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

// Needs an exact match. An unknown name ends the process through abort, so a mistyped --qvx_once
// stops here rather than returning an error code.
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
// counters, the work its bound times, and a check that the clip
// renders whole (a benchmark of a refused clip would measure nothing).
struct Rendered {
    qvx::CallOutcome outcome;
    std::vector<std::string> lines;
    std::vector<float> out;
};

// Leaves the log mode at kDiscard whatever it was before, so a caller that wants another mode must
// set it after this call. The captured lines are cleared before the render and again once copied,
// so they belong to this call alone.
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

// Gives 0 for an empty buffer. A NaN sample does not show in the result, because std::max keeps
// its first argument when the comparison is false.
float PeakOf(const std::vector<float> &v) {
    float peak = 0.0f;
    for (float x : v) peak = std::max(peak, std::fabs(x));
    return peak;
}

// A line shorter than the prefix does not count: compare then sees the whole line against the
// longer prefix and finds them unequal.
size_t CountPrefix(const std::vector<std::string> &lines, const char *prefix) {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string &l) {
        return l.compare(0, std::strlen(prefix), prefix) == 0;
    }));
}

bool CheckCase(const Case &c, bool show) {
    const Rendered r = RenderOnce(c.clip);
    // Events lie flat in one vector, nine integers to an event, so a vector of 900 entries is 100
    // events.
    const size_t events = c.clip.events.size() / 9;
    const bool walked = r.outcome.end == qvx::CallEnd::kWalked;
    // The index is clamped at 0 before the cast, since a negative value would turn into a huge
    // size_t. The count serves only the message; the verdict comes from how the walk ended.
    const size_t rendered = walked ? static_cast<size_t>(std::max(r.outcome.walk.eventIndex, 0)) : 0;
    const bool whole = walked && r.outcome.walk.end == qvx::WalkEnd::kNone;
    // A drive beyond twice Umax renders, but not the clip the case means.
    const bool failed = CountPrefix(r.lines, qvx::logline::kPeakOverTwiceUmax) > 0;
    // A failing case prints its summary even without --qvx_show_log, while the log lines
    // themselves need the option.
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
        // A null function means that this build was not loaded. With neither library given, the
        // loop compares nothing and the check passes.
        if (!render) continue;
        for (const Case &c : Cases()) {
            const Rendered now = RenderOnce(c.clip);
            std::vector<float> out(OutputLength(c.clip), 0.0f);
            const HapSlicePara para = c.clip.Para();
            ClearCapturedLines();
            SetLogMode(LogMode::kCapture);
            render(&para, &BenchProfile(), &BenchMotor(), out.data());
            SetLogMode(LogMode::kDiscard);
            // Compares bits, not values: 0.0 against -0.0 counts as a difference, and NaNs with
            // equal bits count as the same.
            const bool sameOut = std::memcmp(out.data(), now.out.data(), out.size() * sizeof(float)) == 0;
            // Has to come before the clear below, which empties the lines of the render just made.
            // now.lines is a copy and is not affected.
            const bool sameLines = CapturedLines() == now.lines;
            ClearCapturedLines();
            if (!sameOut || !sameLines) {
                // Names one difference only: when both samples and lines differ, the message says
                // samples.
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
    // Counted with the linked library even when render is another one; BeforeRendersTheSame has
    // already required equal lines from both. It stands before SetLogMode(mode) because RenderOnce
    // ends in kDiscard and would undo the mode to be timed.
    const double lines = static_cast<double>(RenderOnce(c->clip).lines.size());
    std::vector<float> out(samples, 0.0f);
    SetLogMode(mode);
    for (auto _ : state) {
        std::memset(out.data(), 0, samples * sizeof(float));
        render(&para, &profile, &motor, out.data());
        // Makes the compiler treat the output as read, so that neither the memset nor the writes
        // of the render can be dropped as dead stores.
        benchmark::ClobberMemory();
    }
    // The mode is process-wide state, so it goes back to discard before the next benchmark runs.
    SetLogMode(LogMode::kDiscard);
    // The counter is multiplied by the iterations and divided by the time: 48000 samples rendered
    // 1000 times in 2 s show as 24 million samples/s.
    state.counters["samples/s"] =
        benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["log_lines"] = lines;
}

void BenchLibrary(benchmark::State &state, const Case *c, LogMode mode) {
    BenchRender(state, c, mode, &Vib_MoveX_Algo);
}

// Registered only when BeforeRender() is not null; the function is called without a further check.
void BenchBefore(benchmark::State &state, const Case *c, LogMode mode) {
    BenchRender(state, c, mode, BeforeRender());
}

void BenchBeforeSse2(benchmark::State &state, const Case *c) {
    BenchRender(state, c, LogMode::kDiscard, BeforeRender(BeforeBuild::kSse2Only));
}

// The same with one kernel form forced, for the ratios to that form's bound.
void BenchLibraryForm(benchmark::State &state, const Case *c, qvx::simd::Target form) {
    // A skipped run is reported as an error, which ReportRuns leaves out, so the ratios for this
    // form are simply not printed.
    if (!qvx::simd::ForceTarget(form)) {
        state.SkipWithError("kernel form not available");
        return;
    }
    BenchLibrary(state, c, LogMode::kDiscard);
    // Without this, the benchmarks that follow would go on using the forced form instead of the
    // CPU's own choice.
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

// ---------------------------------------------------------------- bounds

// The work of a case's bound: the output the host zero-fills, the samples
// the render left non-zero (each added into the zero-filled output at least
// once), and one sine per sample each continuous event synthesises at the
// processing rate the library picks for the clip's length.
BoundWork WorkOf(const Case &c) {
    BoundWork w{};
    const Rendered r = RenderOnce(c.clip);
    w.outputLength = r.out.size();
    w.written = static_cast<size_t>(std::count_if(r.out.begin(), r.out.end(), [](float x) { return x != 0.0f; }));
    const double seconds = static_cast<double>(static_cast<float>(c.clip.totalTime) / 1000.0f);
    w.rate = seconds > qvx::kLowRateAbove ? qvx::kLowProcessingRate : qvx::kProcessingRate;
    for (size_t e = 0; e + 9 <= c.clip.events.size(); e += 9) {
        if (c.clip.events[e + 1] != 1) continue;
        const float duration = static_cast<float>(c.clip.events[e + 2]) / 1000.0f;
        w.sines += static_cast<int32_t>(std::floor(duration * static_cast<float>(w.rate)));
    }
    return w;
}

// Angles as a 170 Hz sweep forms them, each period's within about one turn.
std::vector<float> SweepAngles(const BoundWork &w) {
    std::vector<float> angles(static_cast<size_t>(w.sines));
    const float step = 6.2831855f * 170.0f / static_cast<float>(w.rate);
    float phase = 0.0f;
    for (float &a : angles) {
        a = phase;
        phase += step;
        if (phase >= 6.2831855f) phase -= 6.2831855f;
    }
    return angles;
}

void BenchBound(benchmark::State &state, const Case *c, SineForm form) {
    const BoundWork w = WorkOf(*c);
    const qvx::simd::KernelTable &kernels = *qvx::simd::KernelsFor(form.form);
    const std::vector<float> angles = SweepAngles(w);
    std::vector<float> sines(angles.size());
    std::vector<float> out(w.outputLength, 0.0f);
    const int32_t written = static_cast<int32_t>(w.written);
    for (auto _ : state) {
        std::memset(out.data(), 0, out.size() * sizeof(float));
        kernels.scaleAll(out.data(), written, 1.0f);
        form.sines(angles.data(), sines.data(), w.sines);
        benchmark::ClobberMemory();
    }
    state.counters["samples/s"] =
        benchmark::Counter(static_cast<double>(w.outputLength), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["written"] = static_cast<double>(w.written);
    state.counters["sines"] = w.sines;
}

// A sine pass that computed other bits than the library's sine would not
// bound the same work.
bool SinePassesAreExact() {
    bool exact = true;
    for (const Case &c : Cases()) {
        const BoundWork w = WorkOf(c);
        const std::vector<float> angles = SweepAngles(w);
        for (const SineForm &form : SineForms()) {
            std::vector<float> sines(angles.size());
            form.sines(angles.data(), sines.data(), w.sines);
            for (size_t i = 0; i < angles.size(); ++i) {
                const float want = qvx::math::SinF(angles[i]);
                if (std::memcmp(&sines[i], &want, sizeof want) != 0) {
                    std::fprintf(stderr, "%s: the %s sine pass differs from the library's sine at %.9g\n",
                                 c.name.c_str(), qvx::simd::TargetName(form.form), angles[i]);
                    exact = false;
                    break;
                }
            }
        }
    }
    return exact;
}

// ---------------------------------------------------------------- registry

const char *const kZeroFillLong = "HostZeroFill/Continuous40.1s/48000Hz";
const std::string kBound = "Bound/";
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

// Filled by RegisterLibrary and read by PrintAgainstBefore, which prints its rows in this order.
std::vector<LibraryRun> &LibraryRuns() {
    static std::vector<LibraryRun> runs;
    return runs;
}

// The case is kept as a pointer until the benchmarks have run, so it must be an element of Cases()
// and not a copy. The names may be temporaries, because the benchmark library stores its own
// string.
void RegisterLibrary(const std::string &name, const Case *c, LogMode mode) {
    LibraryRuns().push_back({name, c, mode});
    benchmark::RegisterBenchmark(name.c_str(), BenchLibrary, c, mode)->Unit(c->unit);
    if (BeforeRender()) {
        benchmark::RegisterBenchmark((kBefore + name).c_str(), BenchBefore, c, mode)->Unit(c->unit);
    }
}

void RegisterAll() {
    const std::vector<SineForm> forms = SineForms();
    for (const Case &c : Cases()) {
        const bool transient = c.name.rfind("Transient/", 0) == 0;
        RegisterLibrary(c.name + (transient ? "/log:discard" : ""), &c, LogMode::kDiscard);
        if (transient) {
            RegisterLibrary(c.name + "/log:format", &c, LogMode::kFormat);
        }
        // Each case under every vector form, whichever the CPU would pick,
        // and its bound with the same form.
        for (const SineForm &form : forms) {
            const std::string name = qvx::simd::TargetName(form.form);
            benchmark::RegisterBenchmark((c.name + "/form:" + name).c_str(), BenchLibraryForm, &c, form.form)
                ->Unit(c.unit);
            benchmark::RegisterBenchmark((kBound + c.name + "/form:" + name).c_str(), BenchBound, &c, form)
                ->Unit(c.unit);
        }
        if (BeforeRender(BeforeBuild::kSse2Only)) {
            benchmark::RegisterBenchmark((kBefore + c.name + kSse2Form).c_str(), BenchBeforeSse2, &c)->Unit(c.unit);
        }
    }
    const Case *mixed = &CaseNamed("Mixed100events/48000Hz");
    RegisterLibrary("Mixed100events/48000Hz/log:format", mixed, LogMode::kFormat);
    const Case *longClip = &CaseNamed("Continuous40.1s/48000Hz");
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
            // A skipped or failed run has no usable time, and recording it would give a
            // meaningless ratio.
            if (run.error_occurred) continue;
            // The adjusted time is per iteration and in the run's own unit, so it is brought to
            // nanoseconds: 2.5 ms, with a multiplier of 1000, becomes 2.5 * 1e9 / 1e3 = 2500000
            // ns.
            const double ns = run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // The name without the aggregate suffix, so that a median is stored under the same key
            // as the plain runs it comes from.
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") medians_[name] = ns;
                // A percentage aggregate holds the plain fraction, not a time.
                if (run.aggregate_name == "cv") cv_[name] = run.cpu_accumulated_time;
            } else {
                // Receives one value for each reported repetition. Get turns to these only when
                // there is no median aggregate for the name.
                single_[name].push_back(ns);
            }
        }
    }

    void PrintRatios() const {
        std::printf("\nMedians (CPU time%s) and ratios\n", medians_.empty() ? ", single runs" : " over repetitions");
        const auto us = [](double ns) { return ns / 1e3; };
        PrintAgainstBounds();
        double many, few;
        if (Get("Curves8x8/64points/48000Hz", &many) && Get("Curves8x8/2points/48000Hz", &few)) {
            std::printf("  8+8 curves, 64 points vs 2 points: %.3f ms%s vs %.3f ms%s -> %.3fx (target <= 1.2x)\n",
                        many / 1e6, Noise("Curves8x8/64points/48000Hz").c_str(), few / 1e6,
                        Noise("Curves8x8/2points/48000Hz").c_str(), many / few);
        }
        for (const char *rate : {"24000Hz", "48000Hz"}) {
            const std::string base = std::string("Transient/") + rate;
            double discard, format;
            if (Get(base + "/log:discard", &discard) && Get(base + "/log:format", &format)) {
                std::printf("  single transient at %s: %.2f us with lines discarded (samples and work), "
                            "+%.2f us to format its %s lines -> %.2f us\n",
                            rate, us(discard), us(format - discard), Lines(base).c_str(), us(format));
            }
        }
        double mixedD, mixedF;
        if (Get("Mixed100events/48000Hz", &mixedD) && Get("Mixed100events/48000Hz/log:format", &mixedF)) {
            std::printf("  100 mixed events: %.3f ms with lines discarded, +%.3f ms to format them\n",
                        mixedD / 1e6, (mixedF - mixedD) / 1e6);
            for (const SineForm &bound : SineForms()) {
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

    // Every case under each form against its bound with that form. A case
    // under 1x would mean the bound times work the library need not do: the
    // line says so instead of printing a multiple.
    void PrintAgainstBounds() const {
        std::printf("  each case as a multiple of its bound (zero-fill, one read-modify-write pass over the "
                    "samples it writes, its exact sines)\n");
        std::printf("    %-34s %5s %12s %12s %9s %8s %8s\n", "case", "form", "library", "bound", "multiple",
                    "written", "sines");
        for (const Case &c : Cases()) {
            for (const SineForm &form : SineForms()) {
                const std::string run = c.name + "/form:" + qvx::simd::TargetName(form.form);
                double lib, bound;
                if (!Get(run, &lib) || !Get(kBound + run, &bound)) continue;
                const auto work = work_.find(c.name);
                const bool known = work != work_.end();
                const double unit = c.unit == benchmark::kMillisecond ? 1e6 : 1e3;
                const char *unitName = c.unit == benchmark::kMillisecond ? "ms" : "us";
                std::printf("    %-34s %5s %9.3f %s %9.3f %s ", c.name.c_str(), qvx::simd::TargetName(form.form),
                            lib / unit, unitName, bound / unit, unitName);
                if (lib >= bound) {
                    std::printf("%8.2fx", lib / bound);
                } else {
                    std::printf("%9s", "NO BOUND");
                }
                std::printf(" %8zu %8d\n", known ? work->second.written : 0, known ? work->second.sines : 0);
            }
        }
    }

    // Every library run against the same run of the library loaded with
    // --qvx_before: the form the CPU picks, and each vector form forced. A
    // forced SSE2 form is set against the before library's SSE2-only build
    // when one is loaded (--qvx_before_sse2), else against its own choice.
    void PrintAgainstBefore() const {
        const std::vector<SineForm> bounds = SineForms();
        std::printf("\n  against %s (before), us; speed-up = before / now\n", BeforeLibraryPath().c_str());
        if (BeforeRender(BeforeBuild::kSse2Only)) {
            std::printf("  sse2 against its SSE2-only build %s\n", BeforeLibraryPath(BeforeBuild::kSse2Only).c_str());
        }
        std::printf("    %-40s %10s %10s %8s", "run", "before", "now", "speed-up");
        for (const SineForm &bound : bounds) {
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
            for (const SineForm &bound : bounds) {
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
    void SetWork(const std::string &name, const BoundWork &work) { work_[name] = work; }

  private:
    // Prefers the median aggregate and otherwise takes the median of the single runs. On false,
    // *ns is not written, which PrintAgainstBefore relies on for its fallback.
    bool Get(const std::string &name, double *ns) const {
        const auto m = medians_.find(name);
        if (m != medians_.end()) {
            *ns = m->second;
            return true;
        }
        const auto s = single_.find(name);
        if (s == single_.end() || s->second.empty()) return false;
        // A copy, because nth_element reorders its range and this method is const.
        std::vector<double> v = s->second;
        // For an even count this picks the upper of the two middle values and does not average
        // them: 10, 20, 30, 40 gives 30.
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        *ns = v[v.size() / 2];
        return true;
    }
    // Empty when there is no "cv" aggregate, as in a run without repetitions. The stored value is
    // a fraction, so 0.012 prints as " (cv 1.2%)".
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
    std::map<std::string, BoundWork> work_;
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
        // The extra byte takes in each string's terminating null, so the line breaks count too:
        // "ab", "c" and "a", "bc" give different digests.
        for (const std::string &l : r.lines) log = Fnv1a(l.c_str(), l.size() + 1, log);
        std::printf("%-34s out %016llx  log %016llx  (%zu samples, %zu lines)\n", c.name.c_str(),
                    static_cast<unsigned long long>(out), static_cast<unsigned long long>(log), r.out.size(),
                    r.lines.size());
    }
    return 0;
}

// --qvx_once=NAME renders one case (for profilers), --qvx_repeat=N times
// with the output re-zeroed each time.
// --qvx_form=NAME forces a kernel form for these and for --qvx_digest (given
// before them). --qvx_before=LIB adds the Before/ runs of that shared library
// and makes --qvx_once render a case with it instead; --qvx_before_sse2=LIB
// adds the Before/CASE/form:sse2 runs of its SSE2-only build (and serves
// --qvx_once when given alone).
int RunOnce(const std::string &name, int repeat) {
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

    if (!SinePassesAreExact()) return 1;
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
    for (const Case &c : Cases()) {
        reporter.SetLines(c.name, RenderOnce(c.clip).lines.size());
        reporter.SetWork(c.name, WorkOf(c));
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
