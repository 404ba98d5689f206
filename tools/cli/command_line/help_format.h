// The tool's --help: as the parser writes it, less what a reader cannot use
// (the unlisted words earlier versions took, and what they exclude).
#pragma once

#include <CLI/CLI.hpp>
#include <memory>

#include "tools/cli/commands/command.h"

namespace qvx_toolkit::cli {

std::shared_ptr<CLI::Formatter> helpFormatter();

// `help`, `help render`, `help profile make`: the help of the command the
// words name; refused, with the nearest command, for a word naming none.
Command addHelpCommand(CLI::App &app);

}  // namespace qvx_toolkit::cli
