// The library as it was before a change, loaded from its shared object
// (--qvx_before=PATH), so that one run of the benchmarks times it beside the
// library linked here, interleaved with it. The shared object exports only
// the entry point and the five objects, so its internals and its working
// state stay its own; its log lines reach this host's sink like the linked
// library's (the executable exports __android_log_print for it).
#ifndef QVX_BENCH_BEFORE_LIBRARY_H
#define QVX_BENCH_BEFORE_LIBRARY_H

#include <quorvantelix.h>

#include <string>

namespace qvxbench {

using RenderFunction = void (*)(const HapSlicePara *, const DevPara *, const LmpPara *, float *);

// False, with the loader's message on stderr, when path holds no library
// with the entry point.
bool LoadBeforeLibrary(const std::string &path);

// The loaded library's entry point; null when none is loaded.
RenderFunction BeforeRender();
const std::string &BeforeLibraryPath();

}  // namespace qvxbench

#endif
