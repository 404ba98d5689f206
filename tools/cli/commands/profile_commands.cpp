#include "tools/cli/commands/profile_commands.h"

#include <cstdio>
#include <memory>
#include <string>

#include "toolkit/clip/input_error.h"
#include "tools/cli/commands/bringup_commands.h"
#include "tools/cli/commands/common_options.h"
#include "tools/cli/commands/foam_command.h"
#include "toolkit/device/default_actuator.h"
#include "toolkit/device/device_files.h"
#include "toolkit/device/profile_check.h"
#include "toolkit/device/profile_io.h"
#include "toolkit/device/profile_summary.h"
#include "toolkit/output/output_files.h"
#include "toolkit/plot/bank_plot.h"
#include "toolkit/plot/plot_file.h"

namespace qvx_toolkit::cli {

namespace {

struct BuildArgs {
    std::string input, output;
};

// Serves both show commands. The motor one registers no plot options, so plot and plotView keep
// their defaults there and are not read.
struct ShowArgs {
    std::string input, json, plot;
    bool useDefault = false;
    PlotArgs plotView;
};

int runProfileBuild(const BuildArgs &a) {
    // The input can come from -p or from the bare word, so neither is marked as required to the
    // parser, and a missing profile shows up only here as an empty string.
    if (a.input.empty()) throw InputError("profile build: give the profile JSON with -p");
    checkOutputs({a.output}, {a.input});
    ProfilePtr p = loadCheckedProfile(a.input);
    StagedOutputs outputs({a.input});
    outputs.add(a.output, [&](OutputSink &out) { out.write(profileToBytes(*p)); });
    outputs.commit();
    return 0;
}

// A record that breaks the contract is shown with every breach, and the
// command then fails without writing anything.
int reportContract(std::FILE *text, const std::string &name,
                   const std::vector<std::string> &breaches) {
    for (const auto &s : breaches) {
        std::fprintf(stderr, "quorvantelix: %s: %s\n", name.c_str(), s.c_str());
    }
    // The result doubles as the command's exit status: 2 for one breach or more, 0 when the
    // contract holds. Breaches go to standard error whatever stream the summary uses.
    if (!breaches.empty()) return 2;
    std::fprintf(text, "  contract: holds\n");
    return 0;
}

int runProfileShow(const ShowArgs &a) {
    // Without -p the built-in profile is shown whether or not --default is given, so the flag
    // matters here only when it contradicts a file.
    if (!a.input.empty() && a.useDefault) {
        throw InputError("profile show: give a profile with -p or --default, not both");
    }
    if (!a.plot.empty()) checkPlotTarget(a.plot);
    const PlotView view = checkedPlotView(a.plotView);
    checkOutputs({a.json, a.plot}, {a.input});
    std::FILE *text = textStreamFor({a.json, a.plot});
    // Loaded with loadProfile rather than the loadCheckedProfile that build uses; checkProfile is
    // called separately below, after the summary has been printed, so that its breaches can be
    // listed one by one.
    ProfilePtr p = a.input.empty() ? defaultProfile() : loadProfile(a.input);
    const std::string name = a.input.empty() ? std::string("built-in profile") : a.input;
    std::fprintf(text, "%s\n%s", name.c_str(), profileSummary(*p).c_str());
    // Must stay ahead of the outputs: returning here is what keeps a profile that breaks the
    // contract from being written as JSON or plotted.
    if (int status = reportContract(text, name, checkProfile(*p)); status != 0) return status;
    StagedOutputs outputs({a.input});
    if (!a.json.empty()) {
        outputs.add(a.json, [&](OutputSink &out) { out.write(dumpReadable(profileToJson(*p))); });
    }
    if (!a.plot.empty()) {
        outputs.add(a.plot, [&](OutputSink &out) {
            writeScene(bankPlot("wave bank: " + name, *p, view), out, a.plot);
        });
    }
    outputs.commit();
    return 0;
}

int runMotorBuild(const BuildArgs &a) {
    if (a.input.empty()) throw InputError("motor build: give the motor JSON with -m");
    checkOutputs({a.output}, {a.input});
    LmpPara m = loadCheckedMotor(a.input);
    StagedOutputs outputs({a.input});
    outputs.add(a.output, [&](OutputSink &out) { out.write(motorToBytes(m)); });
    outputs.commit();
    return 0;
}

int runMotorShow(const ShowArgs &a) {
    if (!a.input.empty() && a.useDefault) {
        throw InputError("motor show: give a motor with -m or --default, not both");
    }
    checkOutputs({a.json}, {a.input});
    std::FILE *text = textStreamFor({a.json});
    LmpPara m = a.input.empty() ? defaultMotor() : loadMotor(a.input);
    const std::string name = a.input.empty() ? std::string("built-in motor") : a.input;
    std::fprintf(text, "%s\n%s", name.c_str(), motorSummary(m).c_str());
    // As for profiles, a broken contract ends the command before any JSON is staged, and its
    // status becomes the exit status.
    if (int status = reportContract(text, name, checkMotor(m)); status != 0) return status;
    StagedOutputs outputs({a.input});
    if (!a.json.empty()) {
        json doc = motorToJson(m);
        // The built-in motor goes out with its datasheet's excursion limit,
        // as motor make writes one, so that the file simulates alike.
        if (a.useDefault) doc[kDisplacementLimitKey] = defaultMotorDisplacementLimitMm();
        // doc is captured by value because it is local to this block and would be gone by the time
        // commit() is called. The other callbacks here can hold references, since their records
        // live as long as the function.
        outputs.add(a.json, [doc](OutputSink &out) { out.write(dumpReadable(doc)); });
    }
    outputs.commit();
    return 0;
}

}  // namespace

std::vector<Command> addProfileCommands(CLI::App &app) {
    auto *profile = app.add_subcommand("profile", "device profiles");
    // Exactly one subcommand must follow, so `profile` alone is refused by the parser.
    profile->require_subcommand(1);

    // Held by a shared pointer because the parser fills the fields after this function has
    // returned; the lambda's copy keeps them alive until the command runs.
    auto build = std::make_shared<BuildArgs>();
    auto *pbuild =
        profile->add_subcommand("build", "JSON profile to the binary block a device loads");
    addInputOption(*pbuild, "-p,--profile", "PROFILE", build->input, "profile JSON");
    pbuild->add_option("-o,--output", build->output, "profile .bin")->required();

    auto show = std::make_shared<ShowArgs>();
    auto *pshow = profile->add_subcommand("show", "summarise and check a profile");
    addInputOption(*pshow, "-p,--profile", "PROFILE", show->input,
                   "profile .bin or .json (default: the built-in one)");
    // The empty group leaves the flag out of the help, though the parser still accepts it.
    pshow->add_flag("--default", show->useDefault, "the built-in profile")->group("");
    addJsonOption(*pshow, show->json, "the profile in its readable form");
    pshow->add_option("--plot", show->plot, "plot of the bank waves, .svg or .png");
    addPlotOptions(*pshow, show->plotView);

    // The first two commands are built here, while foam and make add themselves under the same
    // parent and return their own Command.
    return {{pbuild, [build] { return runProfileBuild(*build); }},
            {pshow, [show] { return runProfileShow(*show); }},
            addFoamCommand(*profile),
            addProfileMakeCommand(*profile)};
}

std::vector<Command> addMotorCommands(CLI::App &app) {
    auto *motor = app.add_subcommand("motor", "motor records");
    motor->require_subcommand(1);

    auto build = std::make_shared<BuildArgs>();
    auto *mbuild = motor->add_subcommand("build", "JSON motor record to its 44-byte binary form");
    addInputOption(*mbuild, "-m,--motor", "MOTOR", build->input, "motor JSON");
    mbuild->add_option("-o,--output", build->output, "motor .bin")->required();

    // A separate ShowArgs from the profile command's, so options parsed for one show command
    // cannot reach the other.
    auto show = std::make_shared<ShowArgs>();
    auto *mshow = motor->add_subcommand("show", "summarise and check a motor record");
    addInputOption(*mshow, "-m,--motor", "MOTOR", show->input,
                   "motor .bin or .json (default: the built-in one)");
    mshow->add_flag("--default", show->useDefault, "the built-in motor")->group("");
    addJsonOption(*mshow, show->json, "the motor record in its readable form");

    return {{mbuild, [build] { return runMotorBuild(*build); }},
            {mshow, [show] { return runMotorShow(*show); }},
            addMotorMakeCommand(*motor)};
}

}  // namespace qvx_toolkit::cli
