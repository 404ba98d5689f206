// The clips the benchmarks render, in the caller's integer form.
#ifndef QVX_BENCH_CLIPS_H
#define QVX_BENCH_CLIPS_H

#include <quorvantelix.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace qvxbench {

using Points = std::vector<std::pair<int32_t, int32_t>>;  // (ms, percent)

struct Clip {
    std::vector<int32_t> events;  // 9 words per event
    std::vector<int32_t> intsyTime, intsyValue, sharpTime, sharpValue;  // 64 slots per curve
    int32_t totalTime = 0;
    int32_t fs = 0;

    Clip &Transient(int32_t startMs, int32_t durationMs, int32_t intensity, int32_t sharpness);
    Clip &Continuous(int32_t startMs, int32_t durationMs, int32_t intensity, int32_t sharpness);
    Clip &IntensityCurve(const Points &points);
    Clip &SharpnessCurve(const Points &points);

    HapSlicePara Para() const;
    // Output samples the host must provide (and zero) for this clip.
    int32_t OutputSamples() const;
};

Clip SingleTransient(int32_t fs);
Clip Continuous300ms();    // one intensity and one sharpness curve, 48000 Hz
Clip Continuous40s();      // 40.1 s clip, one 40 s event, 48000 Hz
Clip Mixed100();           // 50 transients and 50 continuous events, 10.1 s, 48000 Hz
Clip ManyCurves(int32_t pointsPerCurve);  // 8 + 8 curves over a 4 s event, 48000 Hz

}  // namespace qvxbench

#endif
