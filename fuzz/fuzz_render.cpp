// libFuzzer target: one whole Vib_MoveX_Algo call per input, once under each
// kernel form this build and CPU run (scalar, then the vector forms), so that
// every form is reached whichever one the CPU would pick.
//
// Checks, beyond what AddressSanitizer and UndefinedBehaviorSanitizer report
// inside the library:
//  - every kernel form writes the same bits as the scalar definition;
//  - out is exactly as large as the call may write (the clip length in output
//    samples, 36000 on the fixed-wave path, nothing for a call that must be
//    refused) and sits between two guard regions. The guards are poisoned for
//    AddressSanitizer, so any access reports at once, and hold a signalling
//    NaN pattern, which any store or arithmetic changes, checked afterwards;
//  - every sample of out is finite.
//
// Environment, for looking at one input (run the target on a file):
//   QVX_FUZZ_DESCRIBE=1  print the decoded call to stderr before running it
//   QVX_FUZZ_LOG=1       print the library's log lines to stderr
#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "call_codec.h"
#include "src/core/simd/kernels.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define QVX_FUZZ_ASAN 1
#endif
#endif
#ifndef QVX_FUZZ_ASAN
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace {

bool g_log = false;
bool g_describe = false;

constexpr size_t kGuard = 64;                // floats on each side of out
constexpr uint32_t kCanary = 0x7F8ADEADu;    // a signalling NaN

// Many short calls find more than a few huge ones: the library's work grows
// with the clip length times the number of events (every event may filter and
// scale a span as long as the clip), and the product is capped so that one
// execution, every kernel form included, takes a few milliseconds. Clips past
// 2^24 samples, where single-precision sample positions stop being exact,
// take a second each; the unit tests render them instead.
constexpr int64_t kWorkBudget = int64_t{1} << 18;

[[noreturn]] void Fail(const char *what, long long where) {
    fprintf(stderr, "qvx_fuzz_render: %s (sample %lld)\n", what, where);
    abort();
}

// The sample count the call may write, or -1 when the input is skipped for time.
int64_t WritableSamples(const HapSlicePara &c) {
    if (c.totalTime < QVX_MIN_TOTAL_TIME || c.totalTime > QVX_MAX_TOTAL_TIME) return 0;
    if (c.eventNum >= 1 && c.events[1] == QVX_FIXED_WAVE_CODE) return Vib_MoveX_OutputLength(&c);
    if (c.eventNum < 0 || c.intsyCurveNum < 0 || c.sharpCurveNum < 0 || c.fs <= 0) return 0;
    const int64_t samples = Vib_MoveX_OutputLength(&c);
    if (samples > INT32_MAX) return 0;  // does not fit the renderer's int32 clip length
    // The 24 kHz work of a transient (a stretched wave) follows the clip's
    // duration rather than the output rate.
    const int64_t work = (samples > c.totalTime * 24LL ? samples : c.totalTime * 24LL) *
                         (c.eventNum > 1 ? c.eventNum : 1);
    if (work > kWorkBudget) return -1;
    return samples;
}

// Index of the first sample that is not finite, or n. The buffer is the
// target's own and fully addressable, so the scan runs without the address
// checks and coverage hooks that would otherwise dominate the long clips.
__attribute__((no_sanitize("address", "undefined", "coverage"))) size_t FirstNonFinite(const float *samples, size_t n) {
    const uint32_t *bits = reinterpret_cast<const uint32_t *>(samples);
    for (size_t i = 0; i < n; ++i) {
        if ((bits[i] & 0x7F800000u) == 0x7F800000u) return i;  // exponent all ones
    }
    return n;
}

// The forms in the order they run: the scalar definition first, as the
// reference every other form must match bit for bit.
constexpr qvx::simd::Target kForms[] = {qvx::simd::Target::kScalar, qvx::simd::Target::kSse2,
                                        qvx::simd::Target::kAvx2, qvx::simd::Target::kNeon};

std::vector<float> &ScalarOutput() {
    static std::vector<float> v;
    return v;
}

void CheckGuardsAndFinite(const float *buffer, size_t front, const float *out, size_t n) {
    for (size_t i = 0; i < front; ++i) {
        if (qvx_fuzz::BitsOfFloat(buffer[i]) != kCanary) {
            Fail("guard before out changed", static_cast<long long>(i) - static_cast<long long>(front));
        }
    }
    for (size_t i = 0; i < kGuard; ++i) {
        if (qvx_fuzz::BitsOfFloat(out[n + i]) != kCanary) Fail("guard after out changed", static_cast<long long>(n + i));
    }
    const size_t bad = FirstNonFinite(out, n);
    if (bad < n) Fail("non-finite sample in out", static_cast<long long>(bad));
}

void Describe(const qvx_fuzz::Call &call) {
    const HapSlicePara &c = call.clip;
    fprintf(stderr, "fs = %d, totalTime = %d, eventNum = %d, intsyCurveNum = %d, sharpCurveNum = %d\n",
            c.fs, c.totalTime, c.eventNum, c.intsyCurveNum, c.sharpCurveNum);
    for (int32_t e = 0; e < c.eventNum; ++e) {
        const int32_t *w = &c.events[9 * e];
        fprintf(stderr, "event %d: start %d, type %d, duration %d, intensity %d, sharpness %d, spare %d %d %d %d\n",
                e, w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8]);
    }
    const struct {
        const char *name;
        int32_t n;
        const int32_t *t, *v;
    } kinds[] = {{"intensity", c.intsyCurveNum, c.intsyCurveTime, c.intsyCurveValue},
                 {"sharpness", c.sharpCurveNum, c.sharpCurveTime, c.sharpCurveValue}};
    for (const auto &k : kinds) {
        for (int32_t j = 0; j < k.n; ++j) {
            fprintf(stderr, "%s curve %d (time ms:value %%):", k.name, j);
            for (int s = 0; s < qvx_fuzz::kCurveSlots; ++s) {
                fprintf(stderr, " %d:%d", k.t[64 * j + s], k.v[64 * j + s]);
            }
            fprintf(stderr, "\n");
        }
    }
    // The profile as differences from its base, word by word.
    const uint32_t *base = reinterpret_cast<const uint32_t *>(&qvx_fuzz::BaseProfile(call.variant));
    const uint32_t *prof = reinterpret_cast<const uint32_t *>(call.profile.get());
    fprintf(stderr, "profile: base variant %d, bankMode %d, WaveNum %d, freq bounds %d %d %d %d\n",
            call.variant, call.profile->flags & 1, call.profile->WaveNum, call.profile->transFreqLo,
            call.profile->transFreqHi, call.profile->contFreqLo, call.profile->contFreqHi);
    int shown = 0, changed = 0;
    for (int32_t w = 0; w < qvx_fuzz::kProfileWords; ++w) {
        if (base[w] == prof[w]) continue;
        ++changed;
        if (shown++ < 64) {
            fprintf(stderr, "  word %d: 0x%08x -> 0x%08x (float %g -> %g, int %d -> %d)\n", w, base[w],
                    prof[w], qvx_fuzz::FloatOfBits(base[w]), qvx_fuzz::FloatOfBits(prof[w]),
                    static_cast<int32_t>(base[w]), static_cast<int32_t>(prof[w]));
        }
    }
    fprintf(stderr, "  %d profile words differ from the base\n", changed);
    const float *m = &call.motor.mass;
    fprintf(stderr, "motor:");
    for (int i = 0; i < 11; ++i) fprintf(stderr, " %g", m[i]);
    fprintf(stderr, "\n");
}

}  // namespace

// The library logs through liblog; here every line is formatted (so that a
// format and its arguments that disagree show up in the sanitizers) and
// dropped unless asked for.
extern "C" int __android_log_print(int prio, const char *tag, const char *fmt, ...) {
    char line[512];
    va_list ap;
    va_start(ap, fmt);
    const int n = vsnprintf(line, sizeof(line), fmt, ap);
    va_end(ap);
    if (g_log) fprintf(stderr, "[%d %s] %s\n", prio, tag, line);
    return n;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    g_log = getenv("QVX_FUZZ_LOG") != nullptr;
    g_describe = getenv("QVX_FUZZ_DESCRIBE") != nullptr;
    qvx_fuzz::BaseProfile(0);  // built once, outside the timed executions
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static qvx_fuzz::Call call;
    qvx_fuzz::Decode(data, size, &call);
    if (g_describe) Describe(call);

    const int64_t samples = WritableSamples(call.clip);
    if (samples < 0) {
        if (g_describe) fprintf(stderr, "skipped: clip length times events over the time budget\n");
        return -1;  // not added to the corpus
    }
    if (g_describe) fprintf(stderr, "out: %lld samples\n", static_cast<long long>(samples));

    const size_t n = static_cast<size_t>(samples);
    // AddressSanitizer poisons in 8-byte granules: out is placed so that its
    // end falls on one, and the first byte past the last sample reports.
    const size_t front = kGuard + (n & 1);
    // calloc: zero pages instead of a fill.
    float *const buffer = static_cast<float *>(calloc(front + n + kGuard, sizeof(float)));
    if (!buffer) Fail("out of memory for out", static_cast<long long>(n));
    float *const out = buffer + front;
    const float canary = qvx_fuzz::FloatOfBits(kCanary);

    std::vector<float> &scalarOut = ScalarOutput();
    bool first = true;
    for (qvx::simd::Target form : kForms) {
        if (!qvx::simd::ForceTarget(form)) continue;  // not in this build or on this CPU
        if (!first) memset(out, 0, n * sizeof(float));
        for (size_t i = 0; i < front; ++i) buffer[i] = canary;
        for (size_t i = 0; i < kGuard; ++i) out[n + i] = canary;
        ASAN_POISON_MEMORY_REGION(buffer, front * sizeof(float));
        ASAN_POISON_MEMORY_REGION(out + n, kGuard * sizeof(float));

        Vib_MoveX_Algo(&call.clip, call.profile.get(), &call.motor, out);

        ASAN_UNPOISON_MEMORY_REGION(buffer, front * sizeof(float));
        ASAN_UNPOISON_MEMORY_REGION(out + n, kGuard * sizeof(float));
        CheckGuardsAndFinite(buffer, front, out, n);
        if (first) {
            scalarOut.assign(out, out + n);
        } else if (n > 0 && memcmp(scalarOut.data(), out, n * sizeof(float)) != 0) {
            size_t i = 0;
            while (qvx_fuzz::BitsOfFloat(scalarOut[i]) == qvx_fuzz::BitsOfFloat(out[i])) ++i;
            fprintf(stderr, "kernel form %s differs from scalar\n", qvx::simd::TargetName(form));
            Fail("kernel forms disagree", static_cast<long long>(i));
        }
        first = false;
    }
    qvx::simd::ClearForcedTarget();
    if (g_describe) {
        float peak = 0.0f;
        size_t nonzero = 0;
        for (size_t i = 0; i < n; ++i) {
            peak = fmaxf(peak, fabsf(out[i]));
            nonzero += out[i] != 0.0f;
        }
        fprintf(stderr, "result: %zu non-zero samples, peak %g\n", nonzero, static_cast<double>(peak));
    }
    free(buffer);
    return 0;
}
