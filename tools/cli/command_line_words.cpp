#include "tools/cli/command_line_words.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>

namespace qvx_toolkit::cli {

namespace {

// Edits (a letter added, dropped, changed, or two swapped) from a to b.
std::size_t editDistance(const std::string &a, const std::string &b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

bool isNumber(const std::string &word) {
    char *end = nullptr;
    std::strtod(word.c_str(), &end);
    return end != word.c_str() && *end == '\0';
}

std::string commandPath(const CLI::App *app) {
    std::string path;
    for (const CLI::App *a = app; a && a->get_parent(); a = a->get_parent())
        path = a->get_name() + (path.empty() ? "" : " " + path);
    return path;
}

// A command's options, and its parents' where it passes unknown ones up.
const CLI::Option *findOption(const CLI::App *app, const std::string &name) {
    for (const CLI::App *a = app; a; a = a->get_fallthrough() ? a->get_parent() : nullptr) {
        if (const CLI::Option *o = a->get_option_no_throw(name)) return o;
    }
    return nullptr;
}

std::vector<std::string> optionNames(const CLI::App *app) {
    std::vector<std::string> names;
    for (const CLI::Option *o : app->get_options()) {
        for (const std::string &l : o->get_lnames()) names.push_back("--" + l);
        for (const std::string &s : o->get_snames()) names.push_back("-" + s);
    }
    return names;
}

std::string didYouMean(const std::string &nearest) {
    return nearest.empty() ? "" : " (did you mean '" + nearest + "'?)";
}

}  // namespace

std::string nearestName(const std::string &typed, const std::vector<std::string> &names) {
    const std::size_t allowed = typed.size() <= 4 ? 1 : 2;
    std::string nearest;
    std::size_t best = allowed + 1;
    for (const std::string &name : names) {
        const std::size_t d = editDistance(typed, name);
        if (d < best) {
            best = d;
            nearest = name;
        }
    }
    return nearest;
}

std::vector<std::string> withHelpCommandRead(int argc, char **argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "help") {
        args.erase(args.begin());
        args.push_back("--help");
    }
    return args;
}

std::optional<std::string> unknownWord(CLI::App &app, const std::vector<std::string> &args) {
    const CLI::App *current = &app;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &word = args[i];
        if (word == "--") break;
        if (word.size() > 1 && word[0] == '-' && !isNumber(word)) {
            const bool isLong = word.compare(0, 2, "--") == 0;
            const std::string name = isLong ? word.substr(0, word.find('=')) : word.substr(0, 2);
            const CLI::Option *option = findOption(current, name);
            if (!option) {
                const std::string where = commandPath(current);
                // Options renamed when every command took one spelling per idea.
                static const std::map<std::string, std::string> renamed = {{"--metrics", "--json"},
                                                                           {"--report", "--json"}};
                if (auto r = renamed.find(name); r != renamed.end() && findOption(current, r->second))
                    return "'" + name + "' is now '" + r->second + "'" + (where.empty() ? "" : " in " + where);
                return "unknown option '" + name + "'" + (where.empty() ? "" : " for " + where) +
                       didYouMean(nearestName(name, optionNames(current)));
            }
            // A value given apart from its option is not a word to check.
            const bool valueAttached = isLong ? word.find('=') != std::string::npos : word.size() > 2;
            if (option->get_expected_min() > 0 && !valueAttached) ++i;
            continue;
        }
        const std::vector<const CLI::App *> subcommands = current->get_subcommands({});
        if (subcommands.empty()) continue;  // a command's own arguments
        const CLI::App *chosen = nullptr;
        std::vector<std::string> names;
        for (const CLI::App *s : subcommands) {
            if (s->check_name(word)) chosen = s;
            names.push_back(s->get_name());
        }
        if (!chosen) {
            const std::string where = commandPath(current);
            const std::string prefix = where.empty() ? "" : where + " ";
            const std::string nearest = nearestName(word, names);
            return "unknown command '" + prefix + word + "'" +
                   didYouMean(nearest.empty() ? "" : prefix + nearest);
        }
        current = chosen;
    }
    return std::nullopt;
}

std::string inToolWords(const CLI::ParseError &error) {
    const std::string said = error.what();
    std::smatch m;
    static const std::regex tooMany(R"(^(\S+): At Most (\d+) required but received (\d+)$)");
    if (std::regex_match(said, m, tooMany)) {
        const std::string times = m[3] == "2" ? "twice" : m[3].str() + " times";
        return m[1].str() + " given " + times + (m[2] == "1" ? "" : " (at most " + m[2].str() + ")");
    }
    static const std::regex notExpected(R"(^The following arguments? (?:was|were) not expected: (.*)$)");
    if (std::regex_match(said, m, notExpected)) return "unexpected argument: " + m[1].str();
    if (said == "A subcommand is required") return "a command is required";
    return said;
}

}  // namespace qvx_toolkit::cli
