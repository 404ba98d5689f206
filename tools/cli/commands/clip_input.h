// The clip that `render` and `convert` take, loaded as both do: its
// warnings printed always, its conversion notes under --explain.
#pragma once

#include <optional>
#include <string>

#include "common/clip.h"

namespace qvx_cli {

struct ClipArgs {
    std::string clip;
    std::optional<int> rate, duration;
    bool explain = false;
};

Clip loadClipFor(const ClipArgs &a, ImportReport &report);

}  // namespace qvx_cli
