// The clip that `render` and `convert` take, loaded as both do: its
// warnings printed always, its conversion notes under --explain.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "clip/clip.h"
#include "commands/toolkit_names.h"

namespace qvx_cli {

struct ClipArgs {
    std::string clip;
    std::optional<int> rate, duration;
    bool explain = false;
    bool keepOrder = false;
};

// `notes` takes what --explain prints: standard error when standard output
// carries an output file.
Clip loadClipFor(const ClipArgs &a, ImportReport &report, std::FILE *notes);

}  // namespace qvx_cli
