// Where an output goes and how it is written there. A regular file, or a
// name not yet taken, is replaced whole: written under a temporary name
// beside it and renamed over it, with symbolic links followed so that the
// links stay and their target changes. A device, FIFO or socket is written
// in place, since replacing it would put a regular file where the device
// was. A descriptor of this process ("-", /dev/stdout, /dev/fd/N) is
// written through that descriptor, as the caller of the tool set it up.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace qvx_toolkit {

struct OutputTarget {
    enum class Kind { Replace, Device, Descriptor };
    Kind kind = Kind::Replace;
    std::string path;  // as the user gave it, for messages
    std::string file;  // Replace: the file replaced, links followed; Device: the file opened
    int fd = -1;       // Descriptor
    bool exists = false;
};

// FileError "PATH: cannot write: CAUSE" for a directory in the target's
// place, a missing or unwritable directory, or a loop of links.
OutputTarget planOutput(const std::string &path);

// Refuses, before anything is written, an output that names the same file
// as one of the inputs or as another output, through any spelling or link.
// Empty paths are left out of both lists.
void checkOutputs(const std::vector<std::string> &outputs, const std::vector<std::string> &inputs);

// True when any of the outputs is this process's standard output, which
// then carries nothing else.
bool writesToStandardOutput(const std::vector<std::string> &outputs);

// Where a command prints its own text: standard error when one of its
// outputs is standard output, standard output otherwise.
std::FILE *textStreamFor(const std::vector<std::string> &outputs);

// The extension that chooses an output's format ("" or ".json", ...). A
// file that is replaced is told by its name; a stream (standard output, a
// device, a FIFO) by its name when it has an extension, else it takes
// `streamDefault`, the format that makes sense on a stream (WAV, JSON, SVG).
std::string outputFormat(const std::string &path, const std::string &streamDefault);

// The one form of every output error.
std::string outputError(const std::string &path, const std::string &cause);

}  // namespace qvx_toolkit
