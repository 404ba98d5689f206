// `assess`: the three effects of a phone's haptics hardware assessment,
// rendered through the library for a profile and motor and simulated on the
// test jig, in one table.
#pragma once

#include "tools/cli/commands/command.h"

namespace qvx_toolkit::cli {

Command addAssessCommand(CLI::App &app);

}  // namespace qvx_toolkit::cli
