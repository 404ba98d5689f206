// Kernels for every CPU of the architecture: the scalar definitions and four
// lanes of the baseline vector unit (SSE2 on x86_64, NEON on arm64).
#define QVX_SIMD_NS base
#define QVX_SIMD_LANES 4
#include "src/core/simd/stage_kernels.h"
#include "src/core/simd/tables.h"

namespace qvx {
namespace simd {

constexpr KernelTable kScalarKernels = base::ScalarTable();

#if defined(__x86_64__)
constexpr KernelTable kBaseKernels = base::LanesTable(Target::kSse2, "sse2");
#elif defined(__aarch64__)
constexpr KernelTable kBaseKernels = base::LanesTable(Target::kNeon, "neon");
#else
// No vector form is tuned for other architectures: the definition serves.
constexpr KernelTable kBaseKernels = base::ScalarTable();
#endif

}  // namespace simd
}  // namespace qvx
