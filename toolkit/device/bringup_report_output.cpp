#include "toolkit/device/bringup_report_output.h"

#include <cmath>
#include <cstdio>

#include "bringup/drive_level.h"

namespace qvx_toolkit {

namespace {

// Takes numbers only, four at most; names and descriptions are joined on as strings, so a % in
// them is not read as a format. Arguments the format does not use are ignored. Output past 159
// characters is cut off, so long lines are built from several calls.
std::string format(const char *fmt, double a, double b = 0, double c = 0, double d = 0) {
    char text[160];
    std::snprintf(text, sizeof text, fmt, a, b, c, d);
    return text;
}

json envelopeToJson(const qvx_sim::EnvelopeMetrics &e) {
    json j = json::object();
    // Times in ms and accelerations in g, with the same keys as the simulator's own reports.
    j["riseTimeMs"] = e.riseTimeS * 1000.0;
    j["peakDurationMs"] = e.effectiveDurationS * 1000.0;
    j["ringDownMs"] = e.ringDownS * 1000.0;
    // JSON has no infinity: an effect with nothing after its drive rings not at all.
    j["ringingRatioDb"] = std::isfinite(e.ringingRatioDb) ? json(e.ringingRatioDb) : json(nullptr);
    j["stillRingingAtWindowEnd"] = e.truncated;
    return j;
}

}  // namespace

std::string bringUpReportText(const qvx_bringup::BringUpReport &r) {
    std::string s =
        "frequency map: largest steady acceleration of a full-intensity continuous event on a "
        "100 g jig (rigid body)\n"
        "  sharpness  frequency   output  motor at Umax\n";
    for (const auto &p : r.frequencyMap) {
        s += format("  %7.0f %%  %7.2f Hz  %.3f g  %.3f g\n", p.sharpnessPercent, p.frequencyHz,
                    p.maxOutputAccelerationG, p.motorAtUmaxG);
    }
    s += "assessment effects at 50 % sharpness:\n";
    for (const auto &e : r.effects) {
        s += "  " + e.name + " (" + e.description + "): ";
        // As assess gives it: the waveform's envelope reaches 90 % of its
        // peak only after the step, so its rise is the first level's.
        const bool twoLevels = e.name == "waveform";
        s += format("peak %.3f g, rise %.1f ms", e.peakDeviceAccelerationG,
                    (twoLevels ? e.twoLevel.firstLevelRiseS : e.envelope.riseTimeS) * 1e3);
        if (twoLevels) s += " (the first level's)";
        s += format(", duration %.1f ms, ring-down %.1f ms", e.envelope.effectiveDurationS * 1e3,
                    e.envelope.ringDownS * 1e3);
        s += std::isfinite(e.envelope.ringingRatioDb)
                 ? format(", ringing %.1f dB\n", e.envelope.ringingRatioDb)
                 : std::string(", no ringing\n");
    }
    s += format("peak displacement at full intensity: %.3f mm", r.peakDisplacementMm) + " (" +
         r.peakDisplacementEvent +
         format(" at %.0f %% sharpness)", r.peakDisplacementSharpnessPercent);
    s += std::isnan(r.displacementLimitMm)
             ? std::string(", displacement limit not given\n")
             : format(", %.0f %% of the %.3g mm limit\n",
                      100.0 * r.peakDisplacementMm / r.displacementLimitMm, r.displacementLimitMm);
    s += "felt strength on the jig (peak g; sensation level, dB above the detection threshold "
         "at the played frequency)\n"
         "  intensity  click    continuous  (at 50 % sharpness)\n";
    for (std::size_t i = 0; i < r.felt.clickVsIntensity.size(); ++i) {
        const auto &c = r.felt.clickVsIntensity[i], &b = r.felt.continuousVsIntensity[i];
        s += format("  %7.0f %%  %.3f g  %.3f g\n", c.intensityPercent, c.peakG, b.peakG);
    }
    s += "  sharpness  click                      continuous  (at full intensity)\n";
    for (std::size_t i = 0; i < r.felt.clickVsSharpness.size(); ++i) {
        const auto &c = r.felt.clickVsSharpness[i], &b = r.felt.continuousVsSharpness[i];
        s += format("  %7.0f %%  %6.2f Hz %.3f g %4.1f dB", c.sharpnessPercent, c.frequencyHz,
                    c.peakG, c.sensationLevelDb) +
             format("  %6.2f Hz %.3f g %4.1f dB\n", b.frequencyHz, b.peakG, b.sensationLevelDb);
    }
    if (r.transientLevel < qvx_bringup::kFullDriveLevel) {
        s += format("transients capped by the motor's X_limit of %.4g V: full-intensity clicks "
                    "are tuned to reach %.3f of Umax, not 0.95\n",
                    r.transientCapV, r.transientLevel);
    }
    s += format("the motor's own ring-down to 10 %% (coil at 0 V): %.1f ms\n",
                r.freeRingDownS * 1e3);
    return s;
}

json bringUpReportToJson(const qvx_bringup::BringUpReport &r) {
    json j = json::object();
    // Starts as an empty array because a default json is null: a report without points then gives
    // [] and not null.
    json map = json::array();
    for (const auto &p : r.frequencyMap) {
        json point = json::object();
        point["sharpnessPercent"] = p.sharpnessPercent;
        point["frequencyHz"] = p.frequencyHz;
        point["maxOutputAccelerationGs"] = p.maxOutputAccelerationG;
        point["motorAtUmaxGs"] = p.motorAtUmaxG;
        map.push_back(point);
    }
    j["frequencyMap"] = map;
    json effects = json::array();
    for (const auto &e : r.effects) {
        json effect = json::object();
        effect["name"] = e.name;
        effect["description"] = e.description;
        effect["peakDeviceAccelerationGs"] = e.peakDeviceAccelerationG;
        effect["envelope"] = envelopeToJson(e.envelope);
        effects.push_back(effect);
    }
    j["effects"] = effects;
    json peak = json::object();
    peak["displacementMm"] = r.peakDisplacementMm;
    peak["event"] = r.peakDisplacementEvent;
    peak["sharpnessPercent"] = r.peakDisplacementSharpnessPercent;
    // JSON has no NaN either, so a limit that was not given is stored as null, which a reader can
    // test for.
    peak["limitMm"] =
        std::isnan(r.displacementLimitMm) ? json(nullptr) : json(r.displacementLimitMm);
    j["peakDisplacement"] = peak;
    // All four curves go through one helper and keep the same five fields for each point, so the
    // JSON also has the frequency and sensation level that the text leaves out of its intensity
    // table.
    auto curve = [](const std::vector<qvx_bringup::FeltPoint> &points) {
        json a = json::array();
        for (const auto &p : points) {
            json o = json::object();
            o["intensityPercent"] = p.intensityPercent;
            o["sharpnessPercent"] = p.sharpnessPercent;
            o["frequencyHz"] = p.frequencyHz;
            o["peakDeviceAccelerationGs"] = p.peakG;
            o["sensationLevelDb"] = p.sensationLevelDb;
            a.push_back(o);
        }
        return a;
    };
    json felt = json::object();
    felt["clickVsIntensity"] = curve(r.felt.clickVsIntensity);
    felt["continuousVsIntensity"] = curve(r.felt.continuousVsIntensity);
    felt["clickVsSharpness"] = curve(r.felt.clickVsSharpness);
    felt["continuousVsSharpness"] = curve(r.felt.continuousVsSharpness);
    j["felt"] = felt;
    json transients = json::object();
    transients["level"] = r.transientLevel;
    // The same test as in the text form, so both agree on whether the cap applies.
    transients["cappedByXLimit"] = r.transientLevel < qvx_bringup::kFullDriveLevel;
    transients["xLimitV"] = r.transientCapV;
    j["transientDrive"] = transients;
    j["freeRingDownMs"] = r.freeRingDownS * 1000.0;
    return j;
}

}  // namespace qvx_toolkit
