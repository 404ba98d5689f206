// quorvantelix: renders haptic clips through the library as a device's
// haptics service would, and builds and checks device profiles.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/cli/command_line/help_format.h"
#include "tools/cli/command_line/parse_errors.h"
#include "tools/cli/commands/android_command.h"
#include "toolkit/clip/input_error.h"
#include "tools/cli/commands/assess_command.h"
#include "tools/cli/commands/check_command.h"
#include "tools/cli/commands/audio_command.h"
#include "tools/cli/commands/command.h"
#include "tools/cli/commands/convert_command.h"
#include "tools/cli/commands/profile_commands.h"
#include "tools/cli/commands/render_command.h"

using namespace qvx_toolkit;
using namespace qvx_toolkit::cli;

int main(int argc, char **argv) {
    // A reader that stops early (`-o - | head`) is an output error with its
    // message and status 2, not a signal that ends the tool.
    std::signal(SIGPIPE, SIG_IGN);
    CLI::App app{
        "quorvantelix: render haptic clips to actuator drive signals; build and check device "
        "profiles",
        "quorvantelix"};
    app.set_version_flag("--version", "quorvantelix " QVX_VERSION);
    app.require_subcommand(1);
    // Commands take the formatter the tool has when they are added.
    app.formatter(helpFormatter());

    std::vector<Command> commands;
    commands.push_back(addRenderCommand(app));
    commands.push_back(addConvertCommand(app));
    commands.push_back(addAssessCommand(app));
    for (auto &c : addAndroidCommands(app)) commands.push_back(std::move(c));
    commands.push_back(addCheckCommand(app));
    commands.push_back(addAudioCommand(app));
    for (auto &c : addProfileCommands(app)) commands.push_back(std::move(c));
    for (auto &c : addMotorCommands(app)) commands.push_back(std::move(c));
    commands.push_back(addHelpCommand(app));
    // One rule for every output, shown under every command's --help.
    const std::string outputsRule =
        "Outputs: every file option (-o, --csv, --plot, --json) takes - "
        "for standard output, and the command's own text then goes to standard error. Where the "
        "name chooses between formats (profile make -o, --plot), - takes the text one: JSON, "
        "SVG.";
    app.footer(outputsRule);
    // Listed under "Commands", as the usage line names them.
    for (CLI::App *group : app.get_subcommands({})) {
        group->footer(outputsRule)->group("Commands");
        for (CLI::App *command : group->get_subcommands({}))
            command->footer(outputsRule)->group("Commands");
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp &e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp &e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion &e) {
        return app.exit(e);
    } catch (const CLI::ParseError &e) {
        std::fprintf(stderr, "quorvantelix: %s (see --help)\n", parseErrorMessage(app, e).c_str());
        return 2;
    }

    try {
        for (const auto &c : commands) {
            if (c.app->parsed()) return c.run();
        }
    } catch (const InputError &e) {
        std::fprintf(stderr, "quorvantelix: %s\n", e.what());
        return 2;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "quorvantelix: internal error: %s\n", e.what());
        return 1;
    }
    return 0;
}
