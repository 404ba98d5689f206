#include "toolkit/output/output_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "toolkit/clip/file_names.h"
#include "toolkit/clip/input_error.h"

namespace qvx_toolkit {

namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit on a path's links

// Without a slash the directory is "."; "/a" gives "/" and "/x/a" gives "/x".
std::string dirName(const std::string &path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseName(const std::string &path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Names under which a process reaches its own descriptors.
std::optional<int> descriptorAlias(const std::string &path) {
    if (path == "-" || path == "/dev/stdout") return 1;
    if (path == "/dev/stderr") return 2;
    for (const char *prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        const std::size_t n = std::strlen(prefix);
        if (path.compare(0, n, prefix) != 0 || path.size() == n) continue;
        const std::string digits = path.substr(n);
        // One stray character makes it an ordinary path: "/dev/fd/3" is descriptor 3, "/dev/fd/3x"
        // is not an alias.
        if (digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        return std::atoi(digits.c_str());
    }
    return std::nullopt;
}

[[noreturn]] void refuse(const std::string &path, int err) {
    throw FileError(outputError(path, std::strerror(err)), err);
}

// A file's identity: the same device and inode under any name.
struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FileId &o) const { return dev == o.dev && ino == o.ino; }
};

std::optional<FileId> statId(const struct stat &st) { return FileId{st.st_dev, st.st_ino}; }

// Empty when the file cannot be examined, as for a new name. A descriptor is asked directly, so
// standard output redirected into a file matches that same file given by name.
std::optional<FileId> identityOf(const OutputTarget &t) {
    struct stat st;
    if (t.kind == OutputTarget::Kind::Descriptor) {
        return ::fstat(t.fd, &st) == 0 ? statId(st) : std::nullopt;
    }
    return ::stat(t.file.c_str(), &st) == 0 ? statId(st) : std::nullopt;
}

// For a file not yet there: its name with the directory's links resolved.
std::string canonicalNewName(const OutputTarget &t) {
    char buf[PATH_MAX];
    const std::string dir = dirName(t.file);
    // Only the directory is resolved, because realpath fails on a name that does not exist yet.
    if (::realpath(dir.c_str(), buf) == nullptr) return t.file;
    return std::string(buf) + "/" + baseName(t.file);
}

}  // namespace

std::string outputError(const std::string &path, const std::string &cause) {
    return path + ": cannot write: " + cause;
}

OutputTarget planOutput(const std::string &path) {
    OutputTarget t;
    t.path = path;
    std::string current = path;
    // The alias test comes before lstat on every hop, since a link may itself lead to a descriptor
    // name; following it further would lose the descriptor and treat its file as one to replace.
    for (int hop = 0;; ++hop) {
        if (auto fd = descriptorAlias(current)) {
            t.kind = OutputTarget::Kind::Descriptor;
            t.fd = *fd;
            t.exists = true;
            // Fails only to detect a descriptor that is not open, before any output is written.
            if (::fcntl(t.fd, F_GETFL) < 0) refuse(path, EBADF);
            return t;
        }
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0) {
            // A missing name ends the walk without an error: it is a new file, or the absent
            // target of a dangling link, which is then the file to create.
            if (errno != ENOENT) refuse(path, errno);
            break;
        }
        if (!S_ISLNK(st.st_mode)) break;
        // Hops count from 0, so 40 links are followed and a 41st is refused; this also ends a loop
        // of links.
        if (hop == kMaxLinks) refuse(path, ELOOP);
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), buf, sizeof buf - 1);
        if (n < 0) refuse(path, errno);
        // readlink adds no terminating null, so the length has to come from its return value.
        const std::string target(buf, static_cast<std::size_t>(n));
        // A relative target counts from the link's own directory, not the working directory:
        // "/a/b" pointing to "../c" becomes "/a/../c".
        current =
            !target.empty() && target.front() == '/' ? target : dirName(current) + "/" + target;
    }
    t.file = current;

    struct stat st;
    if (::stat(current.c_str(), &st) == 0) {
        t.exists = true;
        if (S_ISDIR(st.st_mode)) refuse(path, EISDIR);
        t.kind = S_ISREG(st.st_mode) ? OutputTarget::Kind::Replace : OutputTarget::Kind::Device;
        if (::access(current.c_str(), W_OK) != 0) refuse(path, errno);
        // A device is opened where it is, so the directory checks below do not apply to it.
        if (t.kind == OutputTarget::Kind::Device) return t;
    }
    // The temporary file and the rename need the directory, writable.
    const std::string dir = dirName(current);
    if (::stat(dir.c_str(), &st) != 0) refuse(path, errno);
    if (!S_ISDIR(st.st_mode)) refuse(path, ENOTDIR);
    if (::access(dir.c_str(), W_OK) != 0) refuse(path, errno);
    return t;
}

bool writesToStandardOutput(const std::vector<std::string> &outputs) {
    for (const auto &out : outputs) {
        if (out.empty()) continue;
        const OutputTarget t = planOutput(out);
        if (t.kind == OutputTarget::Kind::Descriptor && t.fd == 1) return true;
    }
    return false;
}

std::FILE *textStreamFor(const std::vector<std::string> &outputs) {
    return writesToStandardOutput(outputs) ? stderr : stdout;
}

void checkOutputs(const std::vector<std::string> &outputs, const std::vector<std::string> &inputs) {
    std::vector<std::pair<std::string, FileId>> inputIds;
    for (const auto &in : inputs) {
        struct stat st;
        // An input that cannot be examined is left out here without an error.
        if (!in.empty() && ::stat(in.c_str(), &st) == 0) inputIds.emplace_back(in, *statId(st));
    }
    struct Planned {
        std::string path;
        std::optional<FileId> id;
        std::string newName;  // when the file is not there yet
    };
    std::vector<Planned> planned;
    for (const auto &out : outputs) {
        if (out.empty()) continue;
        const OutputTarget t = planOutput(out);
        Planned p{out, identityOf(t), ""};
        if (!p.id) p.newName = canonicalNewName(t);
        if (p.id) {
            for (const auto &[in, id] : inputIds) {
                if (id == *p.id) {
                    throw InputError(outputError(
                        out, "it is the input " + in + "; an output never replaces an input"));
                }
            }
        }
        for (const auto &q : planned) {
            // Existing files compare by device and inode, new ones by resolved name; an existing
            // file and a new one never match.
            const bool same = p.id ? (q.id && *q.id == *p.id) : (!q.id && q.newName == p.newName);
            if (same) {
                throw InputError(outputError(
                    out, "it is also the output " + q.path + "; give each output its own file"));
            }
        }
        planned.push_back(std::move(p));
    }
}

std::string outputFormat(const std::string &path, const std::string &streamDefault) {
    const std::string ext = lowerExtension(path);
    if (!ext.empty() || path.empty()) return ext;
    // Reached only with an empty extension, so a replaced file yields "" and a stream the default.
    return planOutput(path).kind == OutputTarget::Kind::Replace ? ext : streamDefault;
}

}  // namespace qvx_toolkit
