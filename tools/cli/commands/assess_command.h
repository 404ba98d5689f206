// `assess`: the three effects of a phone's haptics hardware assessment,
// rendered through the library for a profile and motor and simulated in a
// device of --device-mass, in one table.
#pragma once

#include "tools/cli/commands/command.h"

namespace qvx_toolkit::cli {

Command addAssessCommand(CLI::App &app);

}  // namespace qvx_toolkit::cli
