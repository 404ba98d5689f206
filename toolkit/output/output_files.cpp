#include "toolkit/output/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "toolkit/clip/input_error.h"
#include "toolkit/output/interrupt_cleanup.h"

namespace qvx_toolkit {

namespace {

// Mode for the replacement: the replaced file's own, else what a new file
// gets under the umask.
mode_t modeFor(const OutputTarget &t) {
    struct stat st;
    if (t.exists && ::stat(t.file.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

StagedOutputs::StagedOutputs(std::vector<std::string> inputs) : inputs_(std::move(inputs)) {}

StagedOutputs::~StagedOutputs() { discardPending(); }

void StagedOutputs::add(const std::string &path, Writer write) {
    items_.push_back({planOutput(path), std::move(write), ""});
}

void StagedOutputs::fail(const Item &item, const std::string &cause, int errorNumber) {
    discardPending();
    throw FileError(outputError(item.target.path, cause), errorNumber);
}

void StagedOutputs::failErrno(const Item &item, int errorNumber) {
    fail(item, std::strerror(errorNumber), errorNumber);
}

void StagedOutputs::discardPending() {
    for (const auto &t : pending_) std::remove(t.name.c_str());
    releasePending();
}

void StagedOutputs::releasePending() {
    for (const auto &t : pending_) releaseTemporary(t.interruptSlot);
    pending_.clear();
}

void StagedOutputs::stage(Item &item) {
    std::string name = item.target.file + ".part-XXXXXX";
    int fd, mkstempErrno;
    {
        // Registered for removal on an interrupt before one can fall
        // between the file's creation and its registration.
        InterruptsHeld held;
        fd = ::mkstemp(&name[0]);
        mkstempErrno = errno;
        if (fd >= 0) pending_.push_back({name, registerTemporary(name)});
    }
    if (fd < 0) failErrno(item, mkstempErrno);
    item.temp = name;
    if (::fchmod(fd, modeFor(item.target)) != 0) {
        const int err = errno;
        ::close(fd);
        failErrno(item, err);
    }
    OutputSink sink(fd);
    try {
        item.write(sink);
    } catch (const OutputFailure &e) {
        ::close(fd);
        fail(item, e.what(), e.errorNumber);
    } catch (...) {
        ::close(fd);
        discardPending();
        throw;
    }
    if (::close(fd) != 0) failErrno(item, errno);
}

void StagedOutputs::writeInPlace(Item &item) {
    const bool own = item.target.kind == OutputTarget::Kind::Device;
    int fd = item.target.fd;
    if (own) {
        fd = ::open(item.target.file.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) failErrno(item, errno);
    } else {
        std::fflush(stdout);  // what the tool printed before comes first
    }
    OutputSink sink(fd);
    try {
        item.write(sink);
    } catch (const OutputFailure &e) {
        if (own) ::close(fd);
        fail(item, e.what(), e.errorNumber);
    } catch (...) {
        if (own) ::close(fd);
        discardPending();
        throw;
    }
    if (own && ::close(fd) != 0) failErrno(item, errno);
}

void StagedOutputs::commit() {
    std::vector<std::string> paths;
    for (const auto &item : items_) paths.push_back(item.target.path);
    checkOutputs(paths, inputs_);
    // Files that are replaced first: until the renames nothing of the user's
    // has changed, so any failure up to there leaves no trace.
    for (auto &item : items_) {
        if (item.target.kind == OutputTarget::Kind::Replace) stage(item);
    }
    for (auto &item : items_) {
        if (item.target.kind != OutputTarget::Kind::Replace) writeInPlace(item);
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item &item = items_[i];
        if (item.target.kind != OutputTarget::Kind::Replace) continue;
        if (std::rename(item.temp.c_str(), item.target.file.c_str()) != 0) {
            const int err = errno;
            // Targets already in place go too: a half set is not a result.
            for (std::size_t k = 0; k < i; ++k) {
                if (items_[k].target.kind == OutputTarget::Kind::Replace) {
                    std::remove(items_[k].target.file.c_str());
                }
            }
            failErrno(item, err);
        }
    }
    releasePending();
}

}  // namespace qvx_toolkit
