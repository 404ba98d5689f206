#include "toolkit/output/simulation_json.h"

#include <cmath>
#include <vector>

#include "clip/event_numbers.h"

#include "toolkit/output/simulation_report.h"

namespace qvx_toolkit {

namespace {

// JSON cannot express NaN or infinity, so both become null. The sign of an infinity is lost here,
// while the text report still prints -inf or inf.
json finite(double v) { return std::isfinite(v) ? json(v) : json(nullptr); }

}  // namespace

json clipSummaryJson(const qvx_sim::ClipSummary &s) {
    // The share stays a fraction: 0.25 is a quarter of the limit, which the text report prints as
    // 25.0 %.
    return {{"peakDeviceAccelerationGs", s.peakDeviceAccelerationG},
            {"peakDisplacementMm", s.peakDisplacementMm},
            {"displacementLimitMm", finite(s.displacementLimitMm)},
            {"displacementShareOfLimit", finite(s.displacementShareOfLimit)},
            {"peakCurrentA", s.peakCurrentA},
            {"rmsCurrentA", s.rmsCurrentA},
            {"peakElectricalPowerW", s.peakPowerW},
            {"electricalEnergyJ", s.electricalEnergyJ},
            {"forceFactorReversed", s.forceFactorReversed}};
}

json eventMetricsJson(const qvx_sim::EventMetrics &m) {
    const qvx_sim::EnvelopeMetrics &e = m.envelope;
    return {{"startMs", m.startS * 1000.0},
            {"driveEndMs", m.driveEndS * 1000.0},
            {"windowEndMs", m.endS * 1000.0},
            {"peakDeviceAccelerationGs", m.peakDeviceAccelerationG},
            {"envelopePeakGs", e.peak},
            {"riseTimeMs", e.riseTimeS * 1000.0},
            {"peakDurationMs", e.effectiveDurationS * 1000.0},
            {"ringDownMs", e.ringDownS * 1000.0},
            {"ringingRatioDb", finite(e.ringingRatioDb)},
            {"stillRingingAtWindowEnd", e.truncated},
            {"intendedEndMs", m.intendedEndS * 1000.0}};
}

json responseFiguresJson(const qvx_sim::ResponseFigures &f) {
    return {{"peakGs", f.peakG},
            {"envelopePeakGs", f.envelopePeakG},
            {"dominantFrequencyHz", finite(f.dominantFrequencyHz)},
            {"sensationLevelDb", finite(f.sensationLevelDb)},
            {"onsetMs", f.onsetS * 1000.0},
            {"peakDurationMs", f.peakDurationS * 1000.0},
            {"primaryToResidualDb", finite(f.primaryToResidualDb)},
            {"figureOfMeritDbPerMs", finite(f.figureOfMeritDbPerMs)},
            {"intendedEndMs", f.intendedEndS * 1000.0},
            {"ringDownMs", f.ringDownS * 1000.0},
            {"stillRingingAtWindowEnd", f.truncated}};
}

json eventFiguresJson(const qvx_sim::EventMetrics &m) {
    json j = eventMetricsJson(m);
    // Nested rather than merged, because envelopePeakGs, ringDownMs and intendedEndMs are keys of
    // both objects and one set would overwrite the other.
    j["figures"] = responseFiguresJson(m.figures);
    return j;
}

json simulationEventsJson(const Clip &clip, const qvx_sim::Simulation &s) {
    const std::vector<int> number = qvx_clip::eventFileNumbers(clip);
    json events = json::array();
    for (std::size_t i : qvx_clip::placesInFileOrder(clip, s.events.size())) {
        json e = {{"index", number.at(i)},
                  {"type", isContinuousType(clip.events[i].type) ? "continuous" : "transient"}};
        e.update(eventFiguresJson(s.events[i]));
        events.push_back(e);
    }
    return events;
}

json clipSimulationJson(const std::string &clipName, const Clip &clip, const qvx_sim::Simulation &s,
                        double deviceMassKg, const std::string &profileName,
                        const std::string &motorName) {
    const json events = simulationEventsJson(clip, s);
    return {{"clip", clipName},
            {"profile", profileName},
            {"motor", motorName},
            {"rateHz", clip.fs},
            {"deviceMassGrams", deviceMassKg * 1000.0},
            {"model", simulationAssumptions(deviceMassKg)},
            {"summary", clipSummaryJson(s.summary)},
            {"events", events}};
}

json assessmentJson(const std::string &profileName, const std::string &motorName,
                    const std::vector<qvx_sim::EffectResult> &effects, double deviceMassKg) {
    json list = json::array();
    for (const qvx_sim::EffectResult &r : effects) {
        // Only the first event of an effect is reported, and at(0) throws if the simulation holds
        // none.
        list.push_back({{"name", r.name},
                        {"description", r.description},
                        {"summary", clipSummaryJson(r.simulation.summary)},
                        {"event", eventFiguresJson(r.simulation.events.at(0))}});
        // The name selects the extra figures, so an effect renamed from "waveform" would lose them
        // without an error. list.back() is the object pushed just above.
        if (r.name == "waveform") {
            const qvx_sim::TwoLevelFigures &t = r.twoLevel;
            list.back()["twoLevel"] = {{"firstLevelGs", t.firstLevelG},
                                       {"secondLevelGs", t.secondLevelG},
                                       {"secondToFirst", t.secondToFirst},
                                       {"askedSecondToFirst", t.askedSecondToFirst},
                                       {"firstLevelRiseMs", t.firstLevelRiseS * 1000.0},
                                       {"stepTimeMs", t.stepTimeS * 1000.0}};
        }
    }
    return {{"profile", profileName},
            {"motor", motorName},
            {"deviceMassGrams", deviceMassKg * 1000.0},
            {"model", simulationAssumptions(deviceMassKg)},
            {"effects", list}};
}

json frequencyMapJson(const std::vector<qvx_sim::FrequencyMapPoint> &map) {
    json pairs = json::array();
    for (const qvx_sim::FrequencyMapPoint &p : map) {
        // Points keep their input order, as nothing sorts them here. The sharpness and the motor's
        // figure at Umax appear only in the text table.
        pairs.push_back({{"frequencyHz", p.frequencyHz},
                         {"maxOutputAccelerationGs", p.maxOutputAccelerationG}});
    }
    return pairs;
}

}  // namespace qvx_toolkit
