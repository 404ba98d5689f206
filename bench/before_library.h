// The library as it was before a change, loaded from its shared object
// (--qvx_before=PATH), so that one run of the benchmarks times it beside the
// library linked here, interleaved with it. The shared object exports only
// the entry point and the five objects, so its internals and its working
// state stay its own; its log lines reach this host's sink like the linked
// library's (the executable exports __android_log_print for it).
//
// The shared library reads no setting, so it cannot be told to run one of
// its kernel forms: a second build of the same revision whose CPU test never
// answers AVX2 (--qvx_before_sse2=PATH, made by scripts/bench.sh) stands for
// it as it runs on a CPU without AVX2.
#ifndef QVX_BENCH_BEFORE_LIBRARY_H
#define QVX_BENCH_BEFORE_LIBRARY_H

#include <quorvantelix.h>

#include <string>

namespace qvxbench {

using RenderFunction = void (*)(const HapSlicePara *, const DevPara *, const LmpPara *, float *);

enum class BeforeBuild {
    kAsBuilt,   // the form the CPU picks
    kSse2Only,  // the same revision with its AVX2 choice turned off
};

// False, with the loader's message on stderr, when path holds no library
// with the entry point.
bool LoadBeforeLibrary(const std::string &path, BeforeBuild build = BeforeBuild::kAsBuilt);

// The loaded library's entry point; null when none is loaded.
RenderFunction BeforeRender(BeforeBuild build = BeforeBuild::kAsBuilt);
const std::string &BeforeLibraryPath(BeforeBuild build = BeforeBuild::kAsBuilt);

}  // namespace qvxbench

#endif
