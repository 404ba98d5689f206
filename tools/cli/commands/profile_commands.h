// `profile build|show` and `motor build|show`: the device records between
// their readable JSON and the binary blocks a device loads.
#pragma once

#include <vector>

#include "tools/cli/commands/command.h"

namespace qvx_toolkit::cli {

std::vector<Command> addProfileCommands(CLI::App &app);
std::vector<Command> addMotorCommands(CLI::App &app);

}  // namespace qvx_toolkit::cli
