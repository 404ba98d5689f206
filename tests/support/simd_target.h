// The kernel form a test run uses. QVX_SIMD_TARGET=scalar|sse2|avx2|neon in
// the environment forces one for the whole run (the library itself reads no
// environment: this harness sets its test hook before main). A form this
// build or CPU lacks ends the run with exit code 77, which CTest reports as
// skipped.
#ifndef QVX_TESTS_SIMD_TARGET_H
#define QVX_TESTS_SIMD_TARGET_H

namespace qvxtest {

// Forces the form named in the environment again, or clears the hook when
// none is named; for tests that move the hook themselves.
void RestoreSimdTargetFromEnvironment();

}  // namespace qvxtest

#endif
