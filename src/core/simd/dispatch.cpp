// Chooses the kernels: the widest form the CPU runs, unless a test or a
// benchmark forced one through the hook.
#include <string.h>

#include <atomic>

#include "src/core/simd/kernels.h"
#include "src/core/simd/tables.h"

namespace qvx {
namespace simd {

namespace {

std::atomic<const KernelTable *> forced{nullptr};

const KernelTable *Widest() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    // The AVX2 form is built without FMA, so this choice never fuses.
    if (__builtin_cpu_supports("avx2")) return &kAvx2Kernels;
#endif
    return &kBaseKernels;
}

}  // namespace

const KernelTable &Kernels() {
    if (const KernelTable *table = forced.load(std::memory_order_acquire)) return *table;
    static const KernelTable *const widest = Widest();
    return *widest;
}

const KernelTable *KernelsFor(Target target) {
    if (target == Target::kScalar) return &kScalarKernels;
    if (target == kBaseKernels.target) return &kBaseKernels;
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (target == Target::kAvx2 && __builtin_cpu_supports("avx2")) return &kAvx2Kernels;
#endif
    return nullptr;
}

bool ForceTarget(Target target) {
    const KernelTable *table = KernelsFor(target);
    if (!table) return false;
    forced.store(table, std::memory_order_release);
    return true;
}

void ClearForcedTarget() { forced.store(nullptr, std::memory_order_release); }

namespace {
constexpr struct {
    Target target;
    const char *name;
} kNames[] = {{Target::kScalar, "scalar"},
              {Target::kSse2, "sse2"},
              {Target::kAvx2, "avx2"},
              {Target::kNeon, "neon"}};
}  // namespace

const char *TargetName(Target target) {
    for (const auto &n : kNames) {
        if (n.target == target) return n.name;
    }
    return "?";
}

bool TargetNamed(const char *name, Target *target) {
    for (const auto &n : kNames) {
        if (strcmp(n.name, name) == 0) {
            *target = n.target;
            return true;
        }
    }
    return false;
}

}  // namespace simd
}  // namespace qvx
