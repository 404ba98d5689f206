// `clip from-audio`: a clip made from a sound file, written in the format its
// name asks for.
#pragma once

#include "tools/cli/commands/command.h"

namespace qvx_toolkit::cli {

Command addAudioCommand(CLI::App &app);

}  // namespace qvx_toolkit::cli
