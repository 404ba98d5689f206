// Kernels with eight AVX2 lanes. The build compiles this file alone with
// -mavx2 -mno-fma and contraction off, and the dispatcher takes it only on a
// CPU that reports AVX2; nothing here fuses a multiply with an add.
#define QVX_SIMD_NS avx2
#define QVX_SIMD_LANES 8
#include "src/core/simd/stage_kernels.h"
#include "src/core/simd/tables.h"

#if !defined(__AVX2__) || defined(__FMA__)
#error "kernels_avx2.cpp must be compiled with -mavx2 and without FMA"
#endif

namespace qvx {
namespace simd {

constexpr KernelTable kAvx2Kernels = avx2::LanesTable(Target::kAvx2, "avx2");

}  // namespace simd
}  // namespace qvx
