#include "toolkit/on_use/module_loader.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <vector>

#include "toolkit/clip/input_error.h"

namespace qvx_toolkit {

namespace {

std::string folderOfThisBinary() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&folderOfThisBinary), &info) == 0 || !info.dli_fname) return ".";
    const std::string path = info.dli_fname;
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

struct Loaded {
    const void *table = nullptr;
    std::string failure;
};

Loaded load(const std::string &file, const char *entry, int layout) {
    const std::string folder = folderOfThisBinary();
    const std::vector<std::string> places = {folder + "/" + file,
                                             folder + "/../" QVX_INSTALL_LIBDIR "/quorvantelix/" + file,
                                             QVX_BUILD_MODULE_DIR "/" + file};
    std::string tried;
    for (const std::string &place : places) {
        // RTLD_LOCAL: the module's own copies of the toolkit stay its own.
        void *handle = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            tried += std::string(tried.empty() ? "" : "; ") + dlerror();
            continue;
        }
        using Entry = const void *(*)();
        auto call = reinterpret_cast<Entry>(dlsym(handle, entry));
        const void *table = call ? call() : nullptr;
        if (table && *static_cast<const int *>(table) == layout) return {table, ""};
        tried += std::string(tried.empty() ? "" : "; ") + place + ": not this build's module";
    }
    return {nullptr, "cannot load " + file + ", which this needs: " + tried};
}

}  // namespace

const void *loadModuleTable(const std::string &file, const char *entry, int layout) {
    static std::mutex lock;
    static std::map<std::string, Loaded> loaded;
    std::lock_guard<std::mutex> hold(lock);
    auto found = loaded.find(file);
    if (found == loaded.end()) found = loaded.emplace(file, load(file, entry, layout)).first;
    if (!found->second.table) throw InputError(found->second.failure);
    return found->second.table;
}

}  // namespace qvx_toolkit
