// The long continuous clip's floor with every pass over the samples written
// as a plain loop the compiler vectorises, built once per kernel form (SSE2,
// and AVX2 without FMA where the CPU has it; NEON on arm64). It does exactly
// the scalar floor's arithmetic, checked bit for bit before any timing, so
// the library's time over it is what the library's structure costs beyond
// vectorised per-sample work.
#ifndef QVX_BENCH_VECTOR_BOUND_H
#define QVX_BENCH_VECTOR_BOUND_H

#include <quorvantelix.h>

#include <vector>

#include "floor.h"
#include "src/core/simd/kernels.h"

namespace qvxbench {

struct VectorBound {
    qvx::simd::Target form;  // the kernel form with the same instruction set
    // voltage holds plan.synthLen samples, like synth; kernels is the form's table.
    void (*run)(const qvx::simd::KernelTable &kernels, const ContinuousFloorPlan &plan,
                const LmpPara &motor, float *synth, float *voltage, float *out);
};

// The bounds this build and CPU run.
std::vector<VectorBound> VectorBounds();

}  // namespace qvxbench

#endif
