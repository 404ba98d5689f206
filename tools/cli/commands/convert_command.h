// `convert`: a clip in any format to the project's clip JSON, as the library
// receives it.
#pragma once

#include "tools/cli/commands/command.h"

namespace qvx_toolkit::cli {

Command addConvertCommand(CLI::App &app);

}  // namespace qvx_toolkit::cli
