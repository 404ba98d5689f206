#include "tests/support/simd_target.h"

#include <cstdio>
#include <cstdlib>

#include "src/core/simd/kernels.h"

namespace qvxtest {

namespace {

constexpr int kSkipExitCode = 77;

// Runs before main, so that every test and every static set-up sees the form.
const bool applied = [] {
    RestoreSimdTargetFromEnvironment();
    return true;
}();

}  // namespace

void RestoreSimdTargetFromEnvironment() {
    const char *name = std::getenv("QVX_SIMD_TARGET");
    // An empty variable counts as unset.
    if (!name || !*name) {
        qvx::simd::ClearForcedTarget();
        return;
    }
    qvx::simd::Target target;
    if (!qvx::simd::TargetNamed(name, &target)) {
        std::fprintf(stderr, "QVX_SIMD_TARGET=%s names no kernel form\n", name);
        // An unknown name ends the run with 2, not the skip code, so a typo cannot pass as a
        // skipped run.
        std::exit(2);
    }
    if (!qvx::simd::ForceTarget(target)) {
        std::printf("kernel form %s is not available on this build or CPU: skipped\n", name);
        std::exit(kSkipExitCode);
    }
    std::fprintf(stderr, "kernel form forced: %s\n", name);
}

}  // namespace qvxtest
