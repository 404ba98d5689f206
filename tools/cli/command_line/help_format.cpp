#include "tools/cli/command_line/help_format.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "toolkit/clip/input_error.h"
#include "tools/cli/command_line/parse_errors.h"

namespace qvx_toolkit::cli {

namespace {

bool listed(const CLI::Option *o) { return !o->get_group().empty(); }

class ListedOnlyFormatter : public CLI::Formatter {
  public:
    std::string make_usage(const CLI::App *app, std::string name) const override {
        std::ostringstream out;
        out << get_label("Usage") << ":" << (name.empty() ? "" : " ") << name;
        if (!app->get_options([](const CLI::Option *o) { return o->nonpositional(); }).empty())
            out << " [" << get_label("OPTIONS") << "]";
        for (const CLI::Option *o : app->get_options(
                 [](const CLI::Option *o) { return o->get_positional() && listed(o); }))
            out << " " << make_option_usage(o);
        if (!commandNames(*app).empty()) {
            const bool optional = app->get_require_subcommand_min() == 0;
            out << " " << (optional ? "[COMMAND]" : "COMMAND");
        }
        out << "\n";
        return out.str();
    }

    std::string make_option_opts(const CLI::Option *o) const override {
        std::ostringstream out;
        if (o->get_type_size() != 0) {
            if (!o->get_type_name().empty()) out << " " << get_label(o->get_type_name());
            if (!o->get_default_str().empty()) out << "=" << o->get_default_str();
            if (o->get_expected_max() == CLI::detail::expected_max_vector_size) out << " ...";
            if (o->get_required()) out << " " << get_label("REQUIRED");
        }
        const auto names = [&](const char *label, const std::set<CLI::Option *> &options) {
            std::string list;
            for (const CLI::Option *other : options)
                if (listed(other)) list += " " + other->get_name();
            if (!list.empty()) out << " " << label << ":" << list;
        };
        names("Needs", o->get_needs());
        names("Excludes", o->get_excludes());
        return out.str();
    }
};

}  // namespace

std::shared_ptr<CLI::Formatter> helpFormatter() {
    return std::make_shared<ListedOnlyFormatter>();
}

Command addHelpCommand(CLI::App &app) {
    auto words = std::make_shared<std::vector<std::string>>();
    auto *help = app.add_subcommand("help", "show a command's help: help render, help profile make");
    help->add_option("COMMAND", *words, "the command's words");
    return {help, [&app, words] {
        const CLI::App *at = &app;
        std::string name = app.get_name();
        for (const std::string &word : *words) {
            const CLI::App *next = nullptr;
            for (const CLI::App *sub : at->get_subcommands([](const CLI::App *) { return true; }))
                if (sub->get_name() == word) next = sub;
            if (!next) {
                const std::string where = commandPath(*at);
                throw InputError((where.empty() ? "" : where + ": ") + "unknown command " + word +
                                 didYouMean(word, commandNames(*at)));
            }
            at = next;
            name += " " + word;
        }
        std::fputs(app.get_formatter()->make_help(at, name, CLI::AppFormatMode::Normal).c_str(),
                   stdout);
        return 0;
    }};
}

}  // namespace qvx_toolkit::cli
