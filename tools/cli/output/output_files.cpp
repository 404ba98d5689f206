/*
 * Writes a command's outputs in two phases, so that a failing writer leaves the targets untouched.
 * add only records the work; commit runs every writer on its temporary file and then renames the
 * files into place. pending_ lists the temporaries that still need removal, and the destructor
 * clears whatever is left. The free functions open, fill and flush one file, turning stream
 * failures into FileError.
 */
#include "output/output_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "common/input_error.h"

namespace qvx_cli {

// The temporary sits in the target's directory, so the rename stays on one filesystem; the process
// id keeps concurrent runs apart.
void StagedOutputs::add(const std::string &path, Writer write) {
    items_.push_back({path, path + ".part-" + std::to_string(::getpid()), std::move(write)});
}

// A writer names the file it was given; the user knows only the target.
static std::string namingTarget(const std::string &message, const std::string &temp,
                                const std::string &path) {
    // The temporary name begins with the target path, so the search resumes past the inserted
    // text.
    std::string out = message;
    for (auto at = out.find(temp); at != std::string::npos; at = out.find(temp, at + path.size())) {
        out.replace(at, temp.size(), path);
    }
    return out;
}

void StagedOutputs::commit() {
    // A directory in a target's place would refuse only the rename, after
    // other targets had already been replaced.
    for (const auto &item : items_) {
        struct stat st;
        if (::stat(item.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            throw FileError(item.path + ": cannot write: " + std::strerror(EISDIR), EISDIR);
        }
    }
    for (auto &item : items_) {
        // Listed before the writer runs, so a partly written file is removed as well.
        pending_.push_back(item.temp);
        try {
            item.write(item.temp);
        } catch (const FileError &e) {
            discardPending();
            throw FileError(namingTarget(e.what(), item.temp, item.path), e.errorNumber);
        } catch (const std::exception &e) {
            discardPending();
            throw InputError(namingTarget(e.what(), item.temp, item.path));
        }
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (std::rename(items_[i].temp.c_str(), items_[i].path.c_str()) != 0) {
            // Saved first, because the removals below can overwrite errno.
            const int err = errno;
            // Targets already in place go too: a half set is not a result.
            for (std::size_t k = 0; k < i; ++k) std::remove(items_[k].path.c_str());
            // Names already renamed no longer exist, and their failed removal is ignored.
            discardPending();
            throw FileError(items_[i].path + ": cannot write: " + std::strerror(err), err);
        }
    }
    pending_.clear();
}

void StagedOutputs::discardPending() {
    for (const auto &t : pending_) std::remove(t.c_str());
    pending_.clear();
}

// Covers exceptions that commit does not catch; after a successful commit the list is empty.
StagedOutputs::~StagedOutputs() { discardPending(); }

std::ofstream openOutputFile(const std::string &path, std::ios::openmode mode) {
    std::ofstream out(path, mode | std::ios::trunc);
    if (!out) throw FileError(path + ": cannot write: " + std::strerror(errno), errno);
    return out;
}

void writeBytesFile(const std::string &path, const std::vector<unsigned char> &bytes) {
    auto out = openOutputFile(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw FileError(path + ": cannot write: " + std::strerror(errno), errno);
}

void writeTextFile(const std::string &path, const std::string &text) {
    auto out = openOutputFile(path, std::ios::out);
    out << text;
    if (!out.flush()) throw FileError(path + ": cannot write: " + std::strerror(errno), errno);
}

}  // namespace qvx_cli
