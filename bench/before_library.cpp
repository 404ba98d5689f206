#include "before_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace qvxbench {

namespace {

RenderFunction render = nullptr;
std::string &LoadedPath() {
    static std::string path;
    return path;
}

}  // namespace

bool LoadBeforeLibrary(const std::string &path) {
    // RTLD_LOCAL keeps its exports out of the global scope; lookups from it
    // still find the executable's exported log sink first.
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "--qvx_before: %s\n", dlerror());
        return false;
    }
    void *entry = dlsym(handle, "Vib_MoveX_Algo");
    if (!entry) {
        std::fprintf(stderr, "--qvx_before: %s has no Vib_MoveX_Algo\n", path.c_str());
        return false;
    }
    render = reinterpret_cast<RenderFunction>(entry);
    LoadedPath() = path;
    return true;
}

RenderFunction BeforeRender() { return render; }
const std::string &BeforeLibraryPath() { return LoadedPath(); }

}  // namespace qvxbench
