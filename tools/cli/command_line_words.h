// The tool's own words for what CLI11 finds wrong on a command line: an
// unknown command or option named as such with the nearest real one, and an
// option given too often said plainly. `help CMD ...` is read as
// `CMD ... --help`.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

namespace qvx_toolkit::cli {

// The arguments after the program name, with a leading `help [CMD ...]`
// turned into `[CMD ...] --help`.
std::vector<std::string> withHelpCommandRead(int argc, char **argv);

// A refusal for the first command word or option that `app` does not know,
// e.g. "unknown command 'rendr' (did you mean 'render'?)"; nothing when all
// are known. Checked before parsing, so that the message names the word the
// user typed rather than what the parser made of the rest.
std::optional<std::string> unknownWord(CLI::App &app, const std::vector<std::string> &args);

// The parser's message in the tool's words where it has its own phrase.
std::string inToolWords(const CLI::ParseError &error);

// The known name nearest to `typed` when it is close enough to be a slip
// (a letter or two wrong, missing or swapped), else empty.
std::string nearestName(const std::string &typed, const std::vector<std::string> &names);

}  // namespace qvx_toolkit::cli
