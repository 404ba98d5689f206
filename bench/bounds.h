// Lower bounds of a render, measured beside it: the work no rendering of
// the clip can skip. The host zero-fills the whole output (one write pass,
// inside every timing); each output sample the library leaves non-zero was
// added into that buffer (one read-modify-write pass over that many
// samples); and each sample a continuous event synthesises needs its exact
// sine (the library's own sine in the lanes of the form, from angles at
// hand, nothing else of the sweep). Run one after the other in one timing.
#ifndef QVX_BENCH_BOUNDS_H
#define QVX_BENCH_BOUNDS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "src/core/simd/kernels.h"

namespace qvxbench {

// The exact sines of count angles into sines, with one kernel form's lanes.
using SinePass = void (*)(const float *angles, float *sines, int32_t count);

struct SineForm {
    qvx::simd::Target form;
    SinePass sines;
};

// The vector forms this build and CPU run, each with its sine pass.
std::vector<SineForm> SineForms();

struct BoundWork {
    size_t outputLength;   // samples the host zero-fills
    size_t written;        // output samples the render left non-zero
    int32_t sines;         // synthesised samples of the continuous events
    int32_t rate;          // their processing rate, Hz
};

}  // namespace qvxbench

#endif
