#pragma once

#include "tools/cli/commands/command.h"

namespace qvx_toolkit::cli {

// check CLIP... : will each clip be felt, and felt as meant, on each device?
Command addCheckCommand(CLI::App &app);

}  // namespace qvx_toolkit::cli
