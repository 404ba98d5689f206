#include "tools/cli/command_line/parse_errors.h"

#include <algorithm>
#include <regex>

namespace qvx_toolkit::cli {

namespace {

// Edits (insert, delete, replace, swap two neighbours) between two words.
std::size_t editDistance(const std::string &a, const std::string &b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t replace = d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, replace});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

std::string withoutDashes(const std::string &s) {
    const std::size_t start = s.find_first_not_of('-');
    return start == std::string::npos ? "" : s.substr(start);
}

const CLI::App *deepestParsed(const CLI::App &app) {
    const CLI::App *at = &app;
    for (bool descended = true; descended;) {
        descended = false;
        for (const CLI::App *sub : at->get_subcommands([](const CLI::App *) { return true; })) {
            if (sub->parsed()) {
                at = sub;
                descended = true;
                break;
            }
        }
    }
    return at;
}

std::vector<std::string> optionNames(const CLI::App &app) {
    std::vector<std::string> names;
    for (const CLI::Option *o : app.get_options()) {
        if (o->get_group().empty()) continue;  // unlisted spellings are not suggested
        for (const auto &n : o->get_lnames()) names.push_back("--" + n);
        for (const auto &n : o->get_snames()) names.push_back("-" + n);
    }
    return names;
}

std::string joined(const std::vector<std::string> &words) {
    std::string s;
    for (std::size_t i = 0; i < words.size(); ++i) s += (i ? ", " : "") + words[i];
    return s;
}

std::string valueKind(const CLI::App &app, const std::string &name) {
    const CLI::Option *o = app.get_option_no_throw(name);
    const std::string type = o ? o->get_type_name() : "";
    if (type == "INT" || type == "UINT") return "a whole number";
    if (type == "FLOAT") return "a number";
    return "a value";
}

// The parser names no unlisted option (an earlier spelling, a file given as
// a word of its own): the one of them given, as the user typed it, or "".
std::string unlistedGiven(const CLI::App &app) {
    for (const CLI::Option *o : app.get_options()) {
        if (!o->get_group().empty() || o->count() == 0) continue;
        if (!o->get_lnames().empty()) return "--" + o->get_lnames().front();
        if (!o->get_snames().empty()) return "-" + o->get_snames().front();
    }
    return "";
}

std::string timesGiven(const std::string &count) {
    return count == "2" ? "twice" : count + " times";
}

// A command line the tool cannot tell the meaning of: an unknown command
// or option, or a word too many.
std::string unknownWords(const CLI::App &at, const std::vector<std::string> &extras) {
    const auto option = std::find_if(extras.begin(), extras.end(),
                                     [](const std::string &w) { return w.size() > 1 && w[0] == '-'; });
    if (option != extras.end()) {
        const std::string name = option->substr(0, option->find('='));
        return "unknown option " + name + didYouMean(name, optionNames(at));
    }
    const std::vector<std::string> commands = commandNames(at);
    if (!commands.empty()) {
        return "unknown command " + extras.front() + didYouMean(extras.front(), commands);
    }
    return extras.size() == 1 ? "unexpected word " + extras.front()
                              : "unexpected words " + joined(extras);
}

}  // namespace

std::string nearestWord(const std::string &typed, const std::vector<std::string> &known) {
    const std::string bare = withoutDashes(typed);
    // A word that begins one name alone is an abbreviation of it.
    const auto begins = [&](const std::string &word) {
        return bare.size() >= 3 && withoutDashes(word).compare(0, bare.size(), bare) == 0;
    };
    const bool oneBegun = std::count_if(known.begin(), known.end(), begins) == 1;
    std::string best;
    std::size_t bestDistance = 0;
    for (const std::string &word : known) {
        const std::string candidate = withoutDashes(word);
        const std::size_t distance = oneBegun && begins(word) ? 0 : editDistance(bare, candidate);
        if (best.empty() || distance < bestDistance) {
            best = word;
            bestDistance = distance;
        }
    }
    // Up to one edit in three letters (at most three): closer words are slips
    // of the hand, farther ones other words. One or two letters are too few
    // to tell which word was meant.
    if (bare.size() < 3) return "";
    const std::size_t allowed = std::clamp<std::size_t>(bare.size() / 3, 1, 3);
    return !best.empty() && bestDistance <= allowed ? best : "";
}

std::string didYouMean(const std::string &typed, const std::vector<std::string> &known) {
    const std::string near = nearestWord(typed, known);
    return near.empty() ? "" : "; did you mean " + near + "?";
}

std::vector<std::string> commandNames(const CLI::App &app) {
    std::vector<std::string> names;
    for (const CLI::App *sub : app.get_subcommands([](const CLI::App *) { return true; }))
        names.push_back(sub->get_name());
    return names;
}

std::string commandPath(const CLI::App &app) {
    std::string path;
    for (const CLI::App *a = &app; a->get_parent() != nullptr; a = a->get_parent())
        path = a->get_name() + (path.empty() ? "" : " " + path);
    return path;
}

std::string parseErrorMessage(const CLI::App &app, const CLI::ParseError &error) {
    const CLI::App &at = *deepestParsed(app);
    const std::string where = commandPath(at);
    const auto in = [&](const std::string &what) { return where.empty() ? what : where + ": " + what; };
    const std::string text = error.what();
    const std::vector<std::string> extras = at.remaining();
    std::smatch m;

    if (dynamic_cast<const CLI::ExtrasError *>(&error) && !extras.empty()) {
        return in(unknownWords(at, extras));
    }
    if (dynamic_cast<const CLI::RequiredError *>(&error)) {
        if (text == "A subcommand is required") {
            if (!extras.empty()) return in(unknownWords(at, extras));
            return in("give a command: " + joined(commandNames(at)));
        }
        if (std::regex_match(text, m, std::regex("(.+) is required"))) {
            return in(m[1].str() + " is missing");
        }
    }
    if (dynamic_cast<const CLI::ArgumentMismatch *>(&error)) {
        if (std::regex_match(text, m, std::regex("(\\S+): At Most \\d+ required but received (\\d+)"))) {
            return in(m[1].str() + " given " + timesGiven(m[2].str()));
        }
        if (std::regex_match(text, m, std::regex("(\\S+): \\d+ required \\S+ missing"))) {
            return in(m[1].str() + " needs " + valueKind(at, m[1].str()));
        }
    }
    if (dynamic_cast<const CLI::ConversionError *>(&error)) {
        if (std::regex_match(text, m, std::regex("Could not convert: (\\S+) = (.*)"))) {
            return in(m[1].str() + ": " + m[2].str() + " is not " + valueKind(at, m[1].str()));
        }
        if (std::regex_match(text, m, std::regex("(\\S+): (too many inputs for a flag|Should be true/false or a number)"))) {
            return in(m[1].str() + " takes no value");
        }
    }
    if (dynamic_cast<const CLI::RequiresError *>(&error) &&
        std::regex_match(text, m, std::regex("(\\S*) requires (\\S+)"))) {
        const std::string name = m[1].str().empty() ? unlistedGiven(at) : m[1].str();
        return in(name + " needs " + m[2].str());
    }
    if (dynamic_cast<const CLI::ExcludesError *>(&error) &&
        std::regex_match(text, m, std::regex("(\\S*) excludes ?(\\S*)"))) {
        if (!m[1].str().empty() && !m[2].str().empty())
            return in("give " + m[1].str() + " or " + m[2].str() + ", not both");
        // The unlisted one stands for the listed one: an earlier spelling of
        // it, or its file given as a word of its own.
        const std::string listed = m[1].str().empty() ? m[2].str() : m[1].str();
        const std::string unlisted = unlistedGiven(at);
        return in(listed + " given twice (" +
                  (unlisted.empty() ? "as the option and as a word"
                                    : "as " + listed + " and as " + unlisted + ", its earlier spelling") +
                  ")");
    }
    return in(text);
}

}  // namespace qvx_toolkit::cli
