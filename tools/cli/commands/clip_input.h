// The clip that `render` and `convert` take, loaded as both do: its
// warnings printed always, its conversion notes under --explain.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdio>
#include <optional>
#include <string>

#include "toolkit/clip/clip.h"
#include "tools/cli/commands/common_options.h"

namespace qvx_toolkit::cli {

struct ClipArgs {
    std::string clip;
    std::string android;          // --android: a composition in place of the file
    DeviceArgs device;            // -p/-m: the device; empty: the built-in one
    std::optional<int> rate, duration;
    bool explain = false;
    bool keepOrder = false;
};

// `notes` takes what --explain prints: standard error when standard output
// carries an output file. The clip file, or the --android composition, on
// the device (Android files and compositions play through its Vibrator):
// `device` when the command has loaded it, else a.device.
Clip loadClipFor(const ClipArgs &a, ImportReport &report, std::FILE *notes,
                 const Device *device = nullptr);

// The clip's name for messages and plots: its file, or "--android".
inline std::string clipName(const ClipArgs &a) { return a.clip.empty() ? "--android" : a.clip; }

// The --android option, for every command that takes a clip.
void addAndroidOption(CLI::App &command, ClipArgs &a);

}  // namespace qvx_toolkit::cli
