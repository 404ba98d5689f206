#include "tools/cli/commands/bringup_commands.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "bringup/bringup_report.h"
#include "bringup/motor_make.h"
#include "bringup/motor_requirements.h"
#include "bringup/profile_make.h"
#include "toolkit/clip/input_error.h"
#include "tools/cli/commands/common_options.h"
#include "toolkit/output/output_files.h"
#include "toolkit/output/simulation_report.h"
#include "toolkit/plot/felt_plot.h"
#include "toolkit/plot/plot_file.h"
#include "toolkit/device/bringup_report_output.h"
#include "toolkit/device/device_files.h"
#include "toolkit/device/profile_check.h"
#include "toolkit/device/profile_io.h"
#include "toolkit/device/profile_summary.h"
#include "toolkit/log/log_capture.h"
#include "toolkit/session/clip_simulation.h"

namespace qvx_toolkit::cli {

namespace {

// Most options write directly into `sheet`. The rms figures are held apart because the sheet takes
// peaks, and are converted in runMotorMake.
struct MotorMakeArgs {
    qvx_bringup::MotorDatasheet sheet;
    // Datasheets quote a sine's rms as often as its peak; the record takes peaks.
    double ratedVoltageRmsV = qvx_bringup::kNotGiven;
    // Both rms fields are tested with std::isnan, so kNotGiven has to be a NaN here; any other
    // marker would be converted and overwrite the peak figure.
    double ratedAccelerationRmsG = qvx_bringup::kNotGiven;
    std::string output;
    // Set when the options are registered and called after parsing; it asks the parser whether
    // either voltage option was used.
    std::function<bool()> voltageGiven;
};

// The peak of a sine of `rms`, for figures a datasheet gives as rms.
double sinePeakOfRms(double rms) { return rms * std::sqrt(2.0); }

// Works on its own copy of the arguments, since the rms figures are folded into the sheet before
// makeMotor sees it.
int runMotorMake(MotorMakeArgs a) {
    // Only JSON is accepted because the limit is added to the document as an extra key below.
    if (outputFormat(a.output, ".json") != ".json") {
        throw InputError(a.output +
                         ": unknown motor format; valid: .json (it keeps the displacement limit)");
    }
    // Asks whether an option was typed instead of looking at the number. CLI11's required() would
    // not do, because it applies to one option and here either of two will serve.
    if (!a.voltageGiven()) {
        throw InputError("motor make: the rated voltage is needed: --rated-voltage V peak or "
                         "--rated-voltage-rms V rms");
    }
    // An rms figure becomes the peak the sheet expects: 2 V rms is stored as about 2.83 V. The
    // options exclude each other, so no typed peak is overwritten.
    if (!std::isnan(a.ratedVoltageRmsV)) a.sheet.ratedVoltageV = sinePeakOfRms(a.ratedVoltageRmsV);
    if (!std::isnan(a.ratedAccelerationRmsG)) {
        a.sheet.ratedAccelerationG = sinePeakOfRms(a.ratedAccelerationRmsG);
    }
    checkOutputs({a.output}, {});
    std::FILE *text = textStreamFor({a.output});
    qvx_bringup::MadeMotor made;
    // std::invalid_argument is how makeMotor refuses a figure; it is turned into an input error
    // with the command's name in front. Other exceptions pass through unchanged.
    try {
        made = qvx_bringup::makeMotor(a.sheet);
    } catch (const std::invalid_argument &e) {
        throw InputError(std::string("motor make: ") + e.what());
    }
    std::fprintf(text, "%s", motorSummary(made.record).c_str());
    // Printed only when the force factor was computed from the acceleration, together with the
    // figures it came from, so the user can check it. The acceleration and voltage are peaks by
    // now, even if given as rms.
    if (made.forceFactorSolved) {
        std::fprintf(text, "  force factor solved from %s g peak on a %s g jig at %s V peak: %s N/A\n",
                     formatNumber(a.sheet.ratedAccelerationG).c_str(),
                     formatNumber(a.sheet.jigMassG).c_str(),
                     formatNumber(a.sheet.ratedVoltageV).c_str(),
                     formatFloat(made.record.Bl).c_str());
    }
    json doc = motorToJson(made.record);
    // The limit sits beside the record in MadeMotor, not in it, so it has to be added to the JSON
    // by hand. Without this line `profile make` would find no limit in the motor file.
    doc[kDisplacementLimitKey] = made.displacementLimitMm;
    StagedOutputs outputs;
    outputs.add(a.output, [&](OutputSink &out) { out.write(dumpReadable(doc)); });
    outputs.commit();
    return 0;
}

struct ProfileMakeArgs {
    std::string motor, output, json, plot, mode = "frequency";
    std::string intensityLaw = "square-acceleration", sharpnessLaw = "full-drive";
    PlotArgs plotView;
    qvx_bringup::ProfileOptions options;
    double displacementLimitMm = qvx_bringup::kNotGiven;
};

int runProfileMake(ProfileMakeArgs a) {
    // On a stream the profile goes as JSON unless a name asks for the block.
    const std::string format = outputFormat(a.output, ".json");
    const bool asJson = format == ".json";
    if (!asJson && format != ".bin") {
        throw InputError(a.output + ": unknown profile format; valid: .json or .bin");
    }
    if (a.motor.empty()) throw InputError("profile make: give the motor with -m");
    if (!a.json.empty() && outputFormat(a.json, ".json") != ".json") {
        throw InputError(a.json + ": unknown report format; valid: .json");
    }
    if (!a.plot.empty()) checkPlotTarget(a.plot);
    const PlotView view = checkedPlotView(a.plotView);
    checkOutputs({a.output, a.json, a.plot}, {a.motor});
    const LmpPara motor = loadCheckedMotor(a.motor);
    a.displacementLimitMm =
        qvx_toolkit::displacementLimitFor(a.displacementLimitMm, displacementLimitOf(a.motor));
    a.options.mode =
        a.mode == "bank" ? qvx_bringup::TransientMode::bank : qvx_bringup::TransientMode::frequency;
    a.options.intensityLaw = a.intensityLaw == "quarter-cosine"
                                 ? qvx_bringup::IntensityLaw::quarterCosine
                             : a.intensityLaw == "linear-acceleration"
                                 ? qvx_bringup::IntensityLaw::linearAcceleration
                                 : qvx_bringup::IntensityLaw::squareAcceleration;
    a.options.sharpnessLaw = a.sharpnessLaw == "full-drive"
                                 ? qvx_bringup::SharpnessLaw::fullDrive
                             : a.sharpnessLaw == "held-target"
                                 ? qvx_bringup::SharpnessLaw::heldTarget
                                 : qvx_bringup::SharpnessLaw::equalSensation;

    ProfilePtr profile;
    qvx_bringup::BringUpReport report;
    logCaptureBegin(false);  // the tuning's renders log thousands of lines nobody reads
    try {
        profile = qvx_bringup::makeProfile(motor, a.options);
        report = qvx_bringup::bringUpReport(*profile, motor, a.displacementLimitMm);
    } catch (const std::invalid_argument &e) {
        logCaptureEnd();
        throw InputError(a.motor + ": " + e.what());
    }
    logCaptureEnd();
    if (const auto breaches = checkProfile(*profile); !breaches.empty()) {
        throw std::logic_error("the made profile breaks the contract: " + breaches.front());
    }

    const std::string laws =
        "intensity law " + a.intensityLaw + ", sharpness law " + a.sharpnessLaw;
    std::fprintf(textStreamFor({a.output, a.json, a.plot}),
                 "profile for %s\n%s  %s\n  contract: holds\n%s", a.motor.c_str(),
                 profileSummary(*profile).c_str(), laws.c_str(), bringUpReportText(report).c_str());
    if (report.peakDisplacementMm > report.displacementLimitMm) {
        std::fprintf(stderr,
                     "quorvantelix: warning: %s: the peak displacement at full intensity, %.3f "
                     "mm, is beyond the %.3g mm limit\n",
                     a.motor.c_str(), report.peakDisplacementMm, report.displacementLimitMm);
    }
    StagedOutputs outputs({a.motor});
    outputs.add(a.output, [&](OutputSink &out) {
        if (asJson) {
            out.write(dumpReadable(profileToJson(*profile)));
        } else {
            out.write(profileToBytes(*profile));
        }
    });
    if (!a.json.empty()) {
        outputs.add(a.json, [&](OutputSink &out) {
            out.write(bringUpReportToJson(report).dump(2) + "\n");
        });
    }
    if (!a.plot.empty()) {
        outputs.add(a.plot, [&](OutputSink &out) {
            writeScene(feltStrengthPlot("felt strength: " + fileTitle(a.motor),
                                        laws + "; " + simulationAssumptions(0.1), report.felt,
                                        view,
                                        a.options.intensityLaw ==
                                                qvx_bringup::IntensityLaw::squareAcceleration
                                            ? 2.0
                                            : 1.0),
                       out, a.plot);
        });
    }
    outputs.commit();
    return 0;
}

}  // namespace

Command addMotorMakeCommand(CLI::App &motor) {
    auto a = std::make_shared<MotorMakeArgs>();
    qvx_bringup::MotorDatasheet &d = a->sheet;
    auto *make = motor.add_subcommand("make", "a motor record from datasheet figures");
    addRangedOption(*make, "--resonance", d.resonanceHz, "resonance frequency",
                    qvx_bringup::kLowestResonanceHz, qvx_bringup::kHighestResonanceHz, "Hz")
        ->required();
    auto *q = make->add_option(
        "--q", d.mechanicalQ,
        "mechanical Q, positive. With none on the datasheet: from the free ring-down with the "
        "coil open, Q = pi f0 t / ln 10 for the time t to fall to 10 %; or from a sweep at a low "
        "voltage, the total Qt = f0 / (f_high - f_low) of its -3 dB points, then "
        "1/Q = 1/Qt - Bl^2 / (2 pi f0 m Re); phone LRAs lie near 5 to 20 (docs/bringup.md)");
    make->add_option("--damping", d.dampingNsPerM, "mechanical damping, N s/m (above 0; instead of --q)")
        ->excludes(q);
    make->add_option("--mass", d.movingMassG, "moving mass, g (above 0)")->required();
    make->add_option("--resistance", d.coilResistanceOhm, "coil resistance, ohm (above 0)")->required();
    auto *bl = make->add_option("--force-factor", d.forceFactorNPerA, "force factor Bl, N/A (above 0)");
    auto *acceleration =
        make->add_option(
                "--rated-acceleration", d.ratedAccelerationG,
                "acceleration at resonance and the rated voltage on the jig, g peak (above 0, up "
                "to what the largest force factor gives; instead of --force-factor: the force "
                "factor is solved from it)")
            ->excludes(bl);
    make->add_option("--rated-acceleration-rms", a->ratedAccelerationRmsG,
                     "the same acceleration as g rms of the sine (above 0; peak = rms x 1.414)")
        ->excludes(bl)
        ->excludes(acceleration);
    make->add_option("--jig-mass", d.jigMassG,
                     "mass of the jig the acceleration is quoted on, g (above 0; default: 100)");
    auto *voltage = make->add_option("--rated-voltage", d.ratedVoltageV,
                                     "rated drive voltage, V peak (above 0; becomes Umax)");
    auto *voltageRms = make->add_option("--rated-voltage-rms", a->ratedVoltageRmsV,
                                        "rated drive voltage as V rms of the sine (above 0; "
                                        "instead of --rated-voltage; Umax = rms x 1.414)")
                           ->excludes(voltage);
    a->voltageGiven = [voltage, voltageRms] { return voltage->count() + voltageRms->count() > 0; };
    make->add_option("--displacement-limit", d.displacementLimitMm, "peak excursion limit, mm (above 0)")
        ->required();
    make->add_option("-o,--output", a->output, "motor JSON")->required();
    return {make, [a] { return runMotorMake(*a); }};
}

Command addProfileMakeCommand(CLI::App &profile) {
    auto a = std::make_shared<ProfileMakeArgs>();
    auto *make =
        profile.add_subcommand("make", "a device profile tuned to a motor, with its report");
    addInputOption(*make, "-m,--motor", "MOTOR", a->motor, "motor record, .json or .bin");
    make->add_option("-o,--output", a->output, "profile, .json or .bin")->required();
    make->add_option("--mode", a->mode,
                     "transient mode: frequency (stretched to the mapped frequency) or bank (one "
                     "entry per sharpness bin)")
        ->check(oneOf({"frequency", "bank"}));
    make->add_option("--intensity-law", a->intensityLaw,
                     "square-acceleration (default: acceleration proportional to the square of "
                     "intensity, transients and continuous events alike, as AHAP intensity and "
                     "project clips mean it), linear-acceleration (proportional to intensity) or "
                     "quarter-cosine (the library's curve: continuous events near "
                     "intensity^1.7)")
        ->check(oneOf({"square-acceleration", "linear-acceleration", "quarter-cosine"}));
    make->add_option("--sharpness-law", a->sharpnessLaw,
                     "full-drive (default: every sharpness at the full level, the strongest the "
                     "motor gives there), equal-sensation (one sensation level across sharpness "
                     "for an intensity, the weakest sharpness's, at the cost of the peak; the "
                     "built-in actuator's) or held-target (continuous events: full output at intensity 1, one level "
                     "across sharpness below it wherever the motor reaches it; clicks at full "
                     "drive)")
        ->check(oneOf({"full-drive", "equal-sensation", "held-target"}));
    addRangedOption(*make, "--entries", a->options.bankEntries, "bank entries", 2, 11, "", "11");
    make->add_option("--bank-from", a->options.bankFromHz,
                     "lowest bank frequency, Hz (1 Hz or more; default: 0.75 x F0)");
    make->add_option("--bank-to", a->options.bankToHz,
                     "highest bank frequency, Hz (above --bank-from; default: 1.75 x F0)");
    make->add_option("--displacement-limit", a->displacementLimitMm,
                     "peak excursion limit, mm, for the report (above 0; default: the motor "
                     "JSON's)");
    addEarlierSpelling(*make, "--report", a->json, addJsonOption(*make, a->json, "the report"));
    make->add_option("--plot", a->plot,
                     "plot of felt acceleration against intensity and sharpness, .svg or .png");
    addPlotOptions(*make, a->plotView, false);
    return {make, [a] { return runProfileMake(*a); }};
}

}  // namespace qvx_toolkit::cli
