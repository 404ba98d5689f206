// The clips the benchmarks render, in the caller's integer form.
#ifndef QVX_BENCH_CLIPS_H
#define QVX_BENCH_CLIPS_H

#include <quorvantelix.h>

#include "tests/support/clip_builder.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace qvxbench {

using qvxtest::Clip;
using qvxtest::Points;

Clip SingleTransient(int32_t fs);
Clip Continuous300ms();    // one intensity and one sharpness curve, 48000 Hz
Clip Continuous40s();      // 40.1 s clip, one 40 s event, 48000 Hz
Clip Mixed100();           // 50 transients and 50 continuous events, 10.1 s, 48000 Hz
Clip Mixed60(int32_t variant);  // 30 transients and 30 continuous events, 6.1 s, 48000 Hz
Clip ManyCurves(int32_t pointsPerCurve);  // 8 + 8 curves over a 4 s event, 48000 Hz

}  // namespace qvxbench

#endif
