// `quorvantelix android info`: what a vibrator service on this device
// answers the platform, derived from the profile and motor (or read from a
// saved record); `android record`: those answers measured once and saved.
#pragma once

#include <vector>

#include <CLI/CLI.hpp>

#include "tools/cli/commands/command.h"

namespace qvx_toolkit::cli {

std::vector<Command> addAndroidCommands(CLI::App &app);

}  // namespace qvx_toolkit::cli
