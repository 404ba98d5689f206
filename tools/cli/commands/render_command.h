// `render`: one clip through the library to a drive signal, with its WAV,
// CSV and plot, or a summary on standard output.
#pragma once

#include "tools/cli/commands/command.h"

namespace qvx_toolkit::cli {

Command addRenderCommand(CLI::App &app);

}  // namespace qvx_toolkit::cli
