// What the tool says when the parser refuses a command line: the command's
// own words ("render: --rate given twice", "unknown command rendr; did you
// mean render?") instead of the parser's.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace qvx_toolkit::cli {

// The one-line message for `error`, raised while parsing into `app`.
std::string parseErrorMessage(const CLI::App &app, const CLI::ParseError &error);

// The known word a mistyped one most likely meant, or "" when none is close
// enough to be worth suggesting.
std::string nearestWord(const std::string &typed, const std::vector<std::string> &known);

// "; did you mean render?" for a word that is near one of `known`, else "".
std::string didYouMean(const std::string &typed, const std::vector<std::string> &known);

// The names of the commands under `app`, in the order they were added.
std::vector<std::string> commandNames(const CLI::App &app);

// "profile make": the words that lead from the tool to `app`.
std::string commandPath(const CLI::App &app);

}  // namespace qvx_toolkit::cli
