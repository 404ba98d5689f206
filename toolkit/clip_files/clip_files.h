// Clip files in every format of the registry (clip_formats.h): told apart,
// read, written and found in folders the same way by every front end.
// Suffixes count in any case.
#pragma once

#include <string>
#include <vector>

#include "toolkit/clip_files/clip_formats.h"

namespace qvx_toolkit {

// The file's bytes ("-": standard input), with the JSON document they hold
// when they parse as one.
ClipText readClipText(const std::string &path);

// The format a file is read as: the one its suffix names where that
// decides, else the first whose content it is. InputError naming the file
// and the formats there are, or the JSON's own error for a malformed file.
const ClipFormatInfo &clipFormatOf(const ClipText &content);

// The format whose suffix the name ends in, in any case; nullptr for none.
const ClipFormatInfo *clipFormatWithSuffix(const std::string &path);

// Whether the name ends in a clip format's suffix: what a folder is
// searched for.
bool isClipPath(const std::string &path);

// "a.json, b.ahap, ...": the suffixes there are, for messages and help.
std::string clipSuffixList();
// "json, ahap, ...": the words --format takes.
std::string clipFormatWords();

// Files as given; folders walked for clip files, sorted by path. InputError
// for a folder without clips, FileError for one that cannot be read.
std::vector<std::string> expandClipPaths(const std::vector<std::string> &paths);

// Reads a clip file in its format and finishes it (clip_load.h's
// finishClip). Every refusal is an InputError naming the file.
Clip loadClip(const std::string &path, const ClipOptions &options, ImportReport &report,
              const ClipDevice &device = {});
Clip loadClip(const ClipText &content, const ClipOptions &options, ImportReport &report,
              const ClipDevice &device = {});

// A parsed JSON document in its format (by `path`'s suffix, else its keys),
// imported but not finished.
Clip importClip(const json &doc, const std::string &path, ImportReport &report);

// The clip as the bytes of a file of `format`; `written.warnings` says what
// the file could not keep, `written.notes` how it was written.
std::string clipFileText(const Clip &clip, const ClipFormatInfo &format, ImportReport &written,
                         const ClipDevice &device = {});

}  // namespace qvx_toolkit
