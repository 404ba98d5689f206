// A subcommand of the tool: it adds itself and its options to the parser,
// and runs once the command line has chosen it. `run` returns the exit
// status; refusals are thrown as InputError.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>


namespace qvx_toolkit::cli {

struct Command {
    CLI::App *app = nullptr;
    std::function<int()> run;
};

}  // namespace qvx_toolkit::cli
