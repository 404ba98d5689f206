// `profile foam`: the frequency-to-output-acceleration map of a device as
// the library drives it, beside the motor's own capability at Umax.
#pragma once

#include "tools/cli/commands/command.h"

namespace qvx_toolkit::cli {

// Adds `foam` under the `profile` command.
Command addFoamCommand(CLI::App &profile);

}  // namespace qvx_toolkit::cli
