// `quorvantelix android info`: what a vibrator service on this device
// answers the platform, derived from the profile and motor.
#pragma once

#include <CLI/CLI.hpp>

#include "tools/cli/commands/command.h"

namespace qvx_toolkit::cli {

Command addAndroidCommand(CLI::App &app);

}  // namespace qvx_toolkit::cli
