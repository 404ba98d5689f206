/*
 * Collects a command's outputs, writes them to temporary names and renames them to their targets
 * after the last writer has succeeded. pending_ holds the temporaries to remove on failure, both
 * in commit and in the destructor. The plain file writers below share openOut and report a failed
 * open or flush as InputError with the path.
 */
#include "output_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <unistd.h>

#include "cli_error.h"

namespace qvx_cli {

void StagedOutputs::add(const std::string& path, Writer write) {
    items_.push_back({path, path + ".part-" + std::to_string(::getpid()), std::move(write)});
}

void StagedOutputs::commit() {
    try {
        for (auto& item : items_) {
            // Recorded before writing, so a half-written temporary is cleaned up too.
            pending_.push_back(item.temp);
            item.write(item.temp);
        }
    } catch (...) {
        // Catches everything, since a writer may throw any type; the original exception goes on to
        // the caller unchanged.
        for (const auto& t : pending_) std::remove(t.c_str());
        pending_.clear();
        throw;
    }
    for (auto& item : items_) {
        if (std::rename(item.temp.c_str(), item.path.c_str()) != 0) {
            // Keep the reason before the removals can change errno.
            int err = errno;
            for (const auto& t : pending_) std::remove(t.c_str());
            pending_.clear();
            throw InputError(item.path + ": cannot write: " + std::strerror(err));
        }
    }
    pending_.clear();
}

StagedOutputs::~StagedOutputs() {
    for (const auto& t : pending_) std::remove(t.c_str());
}

static std::ofstream openOut(const std::string& path, std::ios::openmode mode) {
    // An ofstream adds the out mode itself, so callers may pass binary alone.
    std::ofstream out(path, mode | std::ios::trunc);
    if (!out) throw InputError(path + ": cannot write: " + std::strerror(errno));
    return out;
}

void writeBytesFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    auto out = openOut(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw InputError(path + ": cannot write: " + std::strerror(errno));
}

void writeTextFile(const std::string& path, const std::string& text) {
    auto out = openOut(path, std::ios::out);
    out << text;
    if (!out.flush()) throw InputError(path + ": cannot write: " + std::strerror(errno));
}

void writeCsv(const std::string& path, const std::vector<float>& samples, int rate) {
    auto out = openOut(path, std::ios::out);
    out << "time_s,sample\n";
    char line[64];
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // %.9g keeps every float exact.
        std::snprintf(line, sizeof line, "%.9g,%.9g\n", static_cast<double>(i) / rate, static_cast<double>(samples[i]));
        out << line;
    }
    // Stream errors persist, so this also catches a row that failed earlier.
    if (!out.flush()) throw InputError(path + ": cannot write: " + std::strerror(errno));
}

}  // namespace qvx_cli
