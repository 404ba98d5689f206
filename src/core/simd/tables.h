// The kernel tables each build form defines, for the dispatcher.
#ifndef QVX_CORE_SIMD_TABLES_H
#define QVX_CORE_SIMD_TABLES_H

#include "src/core/simd/kernels.h"

namespace qvx {
namespace simd {

// The scalar definitions, compiled for the architecture's baseline.
extern const KernelTable kScalarKernels;

// Four lanes with the baseline instruction set: SSE2 on x86_64, NEON on arm64.
extern const KernelTable kBaseKernels;

#if defined(__x86_64__)
// Eight lanes, AVX2 without FMA; only for CPUs that report AVX2.
extern const KernelTable kAvx2Kernels;
#endif

}  // namespace simd
}  // namespace qvx

#endif
