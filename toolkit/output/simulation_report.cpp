#include "toolkit/output/simulation_report.h"

#include <algorithm>

#include <cmath>
#include <cstdio>

#include "toolkit/device/device_files.h"

namespace qvx_toolkit {

namespace {

// A duration still running at the window's end is a lower bound.
std::string milliseconds(double seconds, bool lowerBound) {
    char text[32];
    // A lower bound of 0.01234 s becomes ">12.34", the same value measured in full "12.34".
    std::snprintf(text, sizeof text, "%s%.2f", lowerBound ? ">" : "", seconds * 1000.0);
    return text;
}

std::string hundredths(double v) {
    // Infinities are spelled out here so the text does not depend on how the C library prints
    // them.
    if (!std::isfinite(v)) return v < 0 ? "-inf" : "inf";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

std::string decibels(double db) {
    if (!std::isfinite(db)) return db < 0 ? "-inf" : "inf";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", db);
    return text;
}

// Header and row must keep the same column widths, or the titles drift off their figures. The last
// six columns are strings in both, since their values may carry a ">" or read "inf".
const char *kEventHeader = "%-7s %-11s %9s %9s %8s %12s %13s %11s %7s %7s %10s\n";
const char *kEventRow = "%-7s %-11s %9.1f %9.3f %8.2f %12s %13s %11s %7s %7s %10s\n";

void printEventRow(std::FILE *out, const std::string &label, const std::string &kind,
                   const qvx_sim::EventMetrics &m) {
    const qvx_sim::EnvelopeMetrics &e = m.envelope;
    // The one truncated flag marks both the effective duration and the ring-down, as both are cut
    // short by the same window end.
    std::fprintf(
        out, kEventRow, label.c_str(), kind.c_str(), m.startS * 1000.0, m.peakDeviceAccelerationG,
        e.riseTimeS * 1000.0, milliseconds(e.effectiveDurationS, e.truncated).c_str(),
        milliseconds(e.ringDownS, e.truncated).c_str(), decibels(e.ringingRatioDb).c_str(),
        decibels(m.figures.sensationLevelDb).c_str(), decibels(m.figures.primaryToResidualDb).c_str(),
        hundredths(m.figures.figureOfMeritDbPerMs).c_str());
}

}  // namespace

std::string simulationAssumptions(double deviceMassKg) {
    char text[200];
    // %g drops trailing zeros, so 0.1 kg reads "100 g" and 0.1255 kg "125.5 g".
    std::snprintf(text, sizeof text,
                  "simulated on a %g g device: rigid and free, no enclosure resonances, the motor "
                  "record's own parameters",
                  deviceMassKg * 1000.0);
    return text;
}

void printClipSimulation(std::FILE *out, const Clip &clip, const qvx_sim::Simulation &s,
                         double deviceMassKg) {
    const qvx_sim::ClipSummary &c = s.summary;
    std::fprintf(out, "%s\n", simulationAssumptions(deviceMassKg).c_str());
    std::fprintf(out, "  peak device acceleration: %.4f g\n", c.peakDeviceAccelerationG);
    if (std::isfinite(c.displacementLimitMm)) {
        std::fprintf(out, "  peak displacement: %.4f mm, %.1f %% of the %g mm limit\n",
                     c.peakDisplacementMm, c.displacementShareOfLimit * 100.0,
                     c.displacementLimitMm);
    } else {
        std::fprintf(out,
                     "  peak displacement: %.4f mm (no displacement limit given: "
                     "%s in the motor JSON, or --displacement-limit)\n",
                     c.peakDisplacementMm, kDisplacementLimitKey);
    }
    std::fprintf(out, "  coil current: peak %.4f A, RMS %.4f A\n", c.peakCurrentA, c.rmsCurrentA);
    std::fprintf(out, "  peak electrical power: %.4f W\n", c.peakPowerW);
    if (c.forceFactorReversed) {
        // A warning, so on stderr whatever stream the figures go to.
        std::fprintf(stderr,
                     "quorvantelix: warning: the simulated displacement left the range where the "
                     "motor's force factor is positive: the model no longer describes a motor "
                     "there\n");
    }
    if (s.events.empty()) return;
    std::fprintf(out, kEventHeader, "event", "type", "start ms", "peak g", "rise ms", "duration ms",
                 "ring-down ms", "ringing dB", "SL dB", "PRR dB", "FOMS dB/ms");
    // In the file's order, numbered as the file numbers them.
    const std::vector<int> number = eventFileNumbers(clip);
    for (std::size_t i : qvx_clip::placesInFileOrder(clip, s.events.size())) {
        printEventRow(out, std::to_string(number.at(i)),
                      isContinuousType(clip.events[i].type) ? "continuous" : "transient",
                      s.events[i]);
    }
}

void printAssessment(std::FILE *out, const std::vector<qvx_sim::EffectResult> &effects,
                     double deviceMassKg) {
    std::fprintf(out, "%s\n", simulationAssumptions(deviceMassKg).c_str());
    // These widths are repeated in the row format inside the loop below; change both together.
    std::fprintf(out, "%-9s %8s %8s %12s %13s %11s %7s %7s %10s %8s %9s %8s %8s %8s\n", "effect",
                 "peak g", "rise ms", "duration ms", "ring-down ms", "ringing dB", "SL dB", "PRR dB",
                 "FOMS dB/ms", "peak mm", "limit %", "peak A", "RMS A", "peak W");
    for (const qvx_sim::EffectResult &r : effects) {
        const qvx_sim::ClipSummary &c = r.simulation.summary;
        // Each effect is judged by its first event; at(0) throws if there is none, after the
        // header has already been printed.
        const qvx_sim::EventMetrics &m = r.simulation.events.at(0);
        const qvx_sim::EnvelopeMetrics &e = m.envelope;
        // The dash stays in place when the share is not finite, which keeps the column filled.
        char share[16] = "-";
        if (std::isfinite(c.displacementShareOfLimit)) {
            std::snprintf(share, sizeof share, "%.1f", c.displacementShareOfLimit * 100.0);
        }
        // The waveform's envelope reaches 90 % of its peak only after the
        // step: its rise is the first level's.
        const double rise = r.name == "waveform" ? r.twoLevel.firstLevelRiseS : e.riseTimeS;
        std::fprintf(out, "%-9s %8.4f %8.2f %12s %13s %11s %7s %7s %10s %8.4f %9s %8.4f %8.4f %8.4f\n",
                     r.name.c_str(), m.peakDeviceAccelerationG, rise * 1000.0,
                     milliseconds(e.effectiveDurationS, e.truncated).c_str(),
                     milliseconds(e.ringDownS, e.truncated).c_str(),
                     decibels(e.ringingRatioDb).c_str(), decibels(m.figures.sensationLevelDb).c_str(),
                     decibels(m.figures.primaryToResidualDb).c_str(),
                     hundredths(m.figures.figureOfMeritDbPerMs).c_str(), c.peakDisplacementMm, share,
                     c.peakCurrentA, c.rmsCurrentA, c.peakPowerW);
    }
    // A second pass, so that the descriptions follow the finished table instead of breaking up its
    // rows.
    for (const qvx_sim::EffectResult &r : effects) {
        std::fprintf(out, "  %s: %s\n", r.name.c_str(), r.description.c_str());
        if (r.name != "waveform") continue;
        const qvx_sim::TwoLevelFigures &t = r.twoLevel;
        // The "255/128" is fixed text while the value after it comes from the result. The two
        // agree as long as the asked ratio is 255/128, which prints as 1.99; a change to the asked
        // levels needs this text changed too.
        std::fprintf(out,
                     "    second half / first half: %.2f (%.4f g / %.4f g; asked 255/128 = %.2f); "
                     "step to 90 %% of the second level: %.2f ms; rise: the first level's\n",
                     t.secondToFirst, t.secondLevelG, t.firstLevelG, t.askedSecondToFirst,
                     t.stepTimeS * 1000.0);
    }
}

void printFrequencyMap(std::FILE *out, const std::vector<qvx_sim::FrequencyMapPoint> &map,
                       double deviceMassKg) {
    std::fprintf(out, "%s\n", simulationAssumptions(deviceMassKg).c_str());
    std::fprintf(out, "%12s %12s %16s %16s\n", "frequency Hz", "sharpness %", "library peak g",
                 "motor at Umax g");
    for (const qvx_sim::FrequencyMapPoint &p : map) {
        // Sharpness is printed with %d and so must be an int, unlike the other three columns. Rows
        // follow the order of the input.
        std::fprintf(out, "%12.2f %12d %16.4f %16.4f\n", p.frequencyHz, p.sharpnessPercent,
                     p.maxOutputAccelerationG, p.motorAtUmaxG);
    }
}

}  // namespace qvx_toolkit
