// Writes the fuzz target's seed corpus: valid clips on the base profiles,
// each encoded with call_codec.h. Every seed is decoded again and rendered
// once; a seed that is refused, ends the walk early or (outside the fixed-wave
// path) leaves out silent is an error, so the corpus stays a set of clips
// that reach every stage they are meant to.
//
//   qvx_fuzz_corpus <directory>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "call_codec.h"

namespace {

// Turns a table of hand-written clips into seed files, keeping a clip only if its encoded bytes
// still render as intended. Seeds supplies the clips; main encodes each one, decodes the bytes,
// renders the result and writes the bytes out if the checks pass. The renderer returns nothing, so
// its log is the evidence: the __android_log_print defined here collects lines in g_lines, and
// Contains searches them. The list must be cleared before each render, or one seed would be judged
// by another's lines.
std::vector<std::string> g_lines;

using qvx_fuzz::Seed;
using qvx_fuzz::SeedCurve;
using qvx_fuzz::SeedEvent;

constexpr int32_t kTransient = 0, kContinuous = 1;

// Both ends are hit exactly and points between are truncated: Ramp(50, 550, 4, 0, 60) gives times
// 50, 216, 383, 550 and values 0, 20, 40, 60. Needs at least two points, since the divisor is
// points - 1, and a span of at least points - 1 ms so that times keep strictly rising.
SeedCurve Ramp(int32_t t0, int32_t t1, int32_t points, int32_t v0, int32_t v1) {
    SeedCurve c;
    for (int32_t k = 0; k < points; ++k) {
        c.times.push_back(t0 + (t1 - t0) * k / (points - 1));
        c.values.push_back(v0 + (v1 - v0) * k / (points - 1));
    }
    return c;
}

struct Named {
    const char *name;
    Seed seed;
    bool fixedWave;
};

// Each block resets s so no setting carries over from the clip before. Names must stay unique
// because main uses them as file names.
std::vector<Named> Seeds() {
    std::vector<Named> v;
    Seed s;

    // Transients in frequency mode, one per wave class (durations 40, 6, 4, 3 ms).
    s = Seed{};
    s.events = {{0, kTransient, 40, 100, 50},
                {100, 2, 6, 80, 0},
                {200, kTransient, 4, -60, 100},
                {300, kTransient, 3, 100, 30}};
    v.push_back({"transient_classes_24k", s, false});

    s = Seed{};
    s.variant = 2;  // bank mode
    s.events = {{0, kTransient, 40, 100, 0}, {50, kTransient, 6, 70, 45}, {120, kTransient, 3, -100, 100}};
    v.push_back({"transient_bank_24k", s, false});

    s = Seed{};
    s.fs = 48000;
    s.totalTime = 200;
    s.events = {{10, kTransient, 40, 90, 20}, {100, kTransient, 4, 50, 80}};
    v.push_back({"transient_48k", s, false});

    s = Seed{};
    s.fs = 8000;
    s.totalTime = 300;
    s.events = {{0, kTransient, 6, 100, 60}, {150, kTransient, 40, -100, 10}};
    v.push_back({"transient_8k", s, false});

    s = Seed{};
    s.variant = 1;  // class-0 waves of 1000 stored samples: stretched past the 960-sample scratch
    s.events = {{0, kTransient, 40, 100, 0}, {200, kTransient, 40, 100, 100}};
    v.push_back({"transient_long_waves", s, false});

    s = Seed{};
    s.variant = 3;  // two bank entries
    s.events = {{0, kTransient, 40, 100, 0}, {100, kTransient, 40, 100, 100}, {200, kTransient, 3, 40, 50}};
    v.push_back({"transient_two_entries", s, false});

    s = Seed{};
    s.totalTime = 10;
    // Type 0 asks for a nominal 40 ms; a transient of type 3 spans its own 3 ms.
    s.events = {{0, 3, 3, 100, 100}};
    v.push_back({"short_clip_10ms", s, false});

    s = Seed{};
    s.events = {{0, kContinuous, 300, 80, 50}};
    v.push_back({"continuous_24k", s, false});

    s = Seed{};
    s.totalTime = 600;
    s.events = {{50, kContinuous, 500, 100, 20}};
    // Curve times are on the clip's axis, so the ramps start at 50 with the event, not at 0.
    s.intsy = {Ramp(50, 550, 5, 20, 100)};
    s.sharp = {Ramp(50, 550, 4, 0, 60)};
    v.push_back({"continuous_curves_24k", s, false});

    s = Seed{};
    s.totalTime = 1050;
    s.events = {{0, kContinuous, 1000, 100, 0}};
    // The first curve fills all 64 slots, leaving no trailing zero to end it. Between 500 and 900
    // ms the second, having the higher index, decides instead.
    s.intsy = {Ramp(0, 1000, 64, 0, 100), Ramp(500, 900, 8, 100, 10)};
    s.sharp = {Ramp(0, 1000, 64, 0, 100)};
    v.push_back({"continuous_64_point_curves", s, false});

    s = Seed{};
    s.fs = 8000;
    s.totalTime = 2000;  // processing rate 8000 Hz, no smoothing past 1.1 s
    s.events = {{100, kContinuous, 1500, 90, 40}};
    s.intsy = {Ramp(100, 1600, 6, 100, 30)};
    v.push_back({"continuous_long_8k", s, false});

    s = Seed{};
    s.variant = 2;
    s.fs = 48000;
    s.totalTime = 400;
    s.events = {{0, kContinuous, 350, 70, 80}};
    v.push_back({"continuous_bank_48k", s, false});

    s = Seed{};
    s.fs = 44100;
    s.totalTime = 1000;
    s.events = {{0, kTransient, 40, 100, 50}, {20, kContinuous, 400, 60, 30}, {300, kTransient, 6, -80, 90}};
    s.sharp = {Ramp(0, 500, 3, -20, 20)};
    v.push_back({"mixed_44k", s, false});

    s = Seed{};
    s.fs = 192000;
    s.totalTime = 100;
    s.events = {{0, kTransient, 4, 100, 70}, {30, kContinuous, 60, 80, 10}};
    v.push_back({"mixed_192k", s, false});

    s = Seed{};
    s.totalTime = 40100;
    // The last click spans 40000 to 40040 ms, inside the 40100 ms maximum.
    s.events = {{30000, kContinuous, 3000, 80, 50}, {40000, kTransient, 40, 100, 0}};
    v.push_back({"long_clip_40s", s, false});

    s = Seed{};
    s.variant = 2;
    s.fs = 1000000;  // past 2^24 output samples
    s.totalTime = 20000;
    // Placed late on purpose: 19950 ms is sample 19,950,000, above 16,777,216, where a float can
    // no longer hold every whole index.
    s.events = {{19950, kTransient, 40, 100, 0}};
    v.push_back({"transient_1mhz_20s", s, false});

    s = Seed{};
    s.totalTime = 3000;
    s.events = {{0, 10000, 3000, 100, 50}};
    v.push_back({"fixed_wave", s, true});

    return v;
}

bool Contains(const char *needle) {
    for (const std::string &l : g_lines) {
        if (l.find(needle) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

// Has external C linkage so the library's log calls resolve to it. Text beyond 511 characters is
// cut, though the return value still counts it.
extern "C" int __android_log_print(int, const char *, const char *fmt, ...) {
    char line[512];
    va_list ap;
    va_start(ap, fmt);
    const int n = vsnprintf(line, sizeof(line), fmt, ap);
    va_end(ap);
    g_lines.emplace_back(line);
    return n;
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
        return 2;
    }
    int failures = 0;
    for (const Named &n : Seeds()) {
        const std::vector<uint8_t> bytes = qvx_fuzz::Encode(n.seed);
        qvx_fuzz::Call call;
        qvx_fuzz::Decode(bytes.data(), bytes.size(), &call);
        const int64_t len = Vib_MoveX_OutputLength(&call.clip);
        // Sized from the decoded clip and zero-filled, because events add into the buffer.
        std::vector<float> out(static_cast<size_t>(len), 0.0f);
        g_lines.clear();
        Vib_MoveX_Algo(&call.clip, call.profile.get(), &call.motor, out.data());
        size_t nonzero = 0;
        for (float x : out) nonzero += x != 0.0f;
        // A walk that stops midway can still leave sound and log "Out Calc", so these phrases are
        // checked separately. They must match the library's wording.
        const bool endedEarly = Contains("Refused") || Contains("totalTimeLen") || Contains("walk ended") ||
                                Contains("exceeds the valid range");
        // The fixed-wave path outputs silence, so its log line stands in for the non-zero test.
        const bool ok = !endedEarly && (n.fixedWave ? Contains("into continuous sharpness -1")
                                                    : nonzero > 0 && Contains("Out Calc"));
        printf("%-28s %5zu bytes, %8lld samples, %8zu non-zero  %s\n", n.name, bytes.size(),
               static_cast<long long>(len), nonzero, ok ? "ok" : "NOT RENDERED AS MEANT");
        // A rejected seed is not written, but the loop goes on so one run reports them all.
        if (!ok) {
            ++failures;
            for (const std::string &l : g_lines) fprintf(stderr, "    %s\n", l.c_str());
            continue;
        }
        const std::string path = std::string(argv[1]) + "/" + n.name;
        FILE *f = fopen(path.c_str(), "wb");
        // fclose is checked too, as buffered bytes may fail to reach the disk only then.
        if (!f || fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || fclose(f) != 0) {
            fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return failures ? 1 : 0;
}
