// What the build-time generators share: a C++ source written whole or not at
// all, renamed into place, so that an interrupted build never leaves a
// truncated table for the next one to compile.
#pragma once

#include <cstdio>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

namespace qvx_toolkit {

// Runs `write` on OUT.part and renames it to OUT (argv[1]); exit status 0,
// or 2 with a message naming `tool` and what failed.
inline int writeGeneratedSource(int argc, char **argv, const char *tool,
                                const std::function<void(std::FILE *)> &write) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.cpp\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    const std::string part = path + ".part";
    try {
        std::FILE *out = std::fopen(part.c_str(), "w");
        if (!out) throw std::runtime_error(part + ": cannot write");
        try {
            write(out);
        } catch (...) {
            std::fclose(out);
            throw;
        }
        const bool written = std::ferror(out) == 0;
        if (std::fclose(out) != 0 || !written) throw std::runtime_error(part + ": cannot write");
        if (std::rename(part.c_str(), path.c_str()) != 0) {
            throw std::runtime_error(path + ": cannot write");
        }
    } catch (const std::exception &e) {
        std::remove(part.c_str());
        std::fprintf(stderr, "%s: %s\n", tool, e.what());
        return 2;
    }
    return 0;
}

}  // namespace qvx_toolkit
