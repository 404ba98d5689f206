// `motor make` and `profile make`: a motor record from datasheet figures,
// and a device profile tuned to a motor with the report of what it does.
#pragma once

#include "tools/cli/commands/command.h"

namespace qvx_toolkit::cli {

Command addMotorMakeCommand(CLI::App &motor);
Command addProfileMakeCommand(CLI::App &profile);

}  // namespace qvx_toolkit::cli
