#include "before_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace qvxbench {

namespace {

struct Loaded {
    RenderFunction render = nullptr;
    std::string path;
};

Loaded &Slot(BeforeBuild build) {
    static Loaded slots[2];
    return slots[build == BeforeBuild::kSse2Only ? 1 : 0];
}

}  // namespace

bool LoadBeforeLibrary(const std::string &path, BeforeBuild build) {
    // RTLD_LOCAL keeps its exports out of the global scope, so two builds of
    // the library loaded side by side each bind to their own objects;
    // lookups from either still find the executable's exported log sink.
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), dlerror());
        return false;
    }
    void *entry = dlsym(handle, "Vib_MoveX_Algo");
    if (!entry) {
        std::fprintf(stderr, "%s has no Vib_MoveX_Algo\n", path.c_str());
        return false;
    }
    Slot(build) = {reinterpret_cast<RenderFunction>(entry), path};
    return true;
}

RenderFunction BeforeRender(BeforeBuild build) { return Slot(build).render; }
const std::string &BeforeLibraryPath(BeforeBuild build) { return Slot(build).path; }

}  // namespace qvxbench
