#include "toolkit/check/check_json.h"

#include <cmath>

#include "toolkit/output/simulation_json.h"
#include "toolkit/output/simulation_report.h"

namespace qvx_toolkit {

namespace {

// JSON has no literal for NaN or infinity, so such a value has to become null here.
json finite(double v) { return std::isfinite(v) ? json(v) : json(nullptr); }

}  // namespace

json warningJson(const Warning &w) {
    // A negative otherEvent, -1 by default, marks a warning about a single event.
    return {{"rule", ruleName(w.rule)},
            {"event", w.event},
            {"otherEvent", w.otherEvent < 0 ? json(nullptr) : json(w.otherEvent)},
            {"figure", finite(w.figure)},
            {"threshold", finite(w.threshold)},
            {"message", w.message}};
}

json clipCheckJson(const ClipCheck &c) {
    json events = json::array();
    for (const EventCheck &e : c.events) {
        json j = {{"index", e.index},
                  {"type", e.continuous ? "continuous" : "transient"},
                  {"startMs", e.startMs},
                  {"durationMs", e.durationMs},
                  {"requestedIntensityPercent", std::sqrt(e.requestedLevel) * 100.0},
                  {"requestedOutputPercent", e.requestedLevel * 100.0}};
        j.update(responseFiguresJson(e.figures));
        j["peakDisplacementMm"] = e.peakDisplacementMm;
        j["shapeCorrelation"] = finite(e.shapeCorrelation);
        j["changesOthers"] = e.othersMs > 0 ? json{{"fromMs", e.othersFromMs},
                                                   {"forMs", e.othersMs},
                                                   {"byDb", e.othersChangeDb}}
                                            : json(nullptr);
        events.push_back(j);
    }
    json warnings = json::array();
    for (const Warning &w : c.warnings) warnings.push_back(warningJson(w));
    json spread = nullptr;
    if (c.spread.units > 0) {
        json warnings = json::array();
        for (const SpreadWarning &w : c.spread.warnings) {
            warnings.push_back({{"rule", ruleName(w.rule)},
                                {"event", w.event},
                                {"units", w.units},
                                {"share", static_cast<double>(w.units) / c.spread.units},
                                {"message", w.message}});
        }
        spread = {{"units", c.spread.units},
                  {"resonanceTolerance", c.spread.tolerances.resonance},
                  {"qTolerance", c.spread.tolerances.q},
                  {"movingMassTolerance", c.spread.tolerances.movingMass},
                  {"warnings", warnings}};
    }
    json counts = json::object();
    for (const Warning &w : c.warnings) {
        const char *rule = ruleName(w.rule);
        counts[rule] = counts.value(rule, 0) + 1;
    }
    Rule worst;
    return {{"clip", c.clip},
            {"device", c.device},
            {"profile", c.profileName},
            {"motor", c.motorName},
            {"deviceMassGrams", c.deviceMassKg * 1000.0},
            {"model", simulationAssumptions(c.deviceMassKg)},
            {"rateHz", c.rate},
            {"totalTimeMs", c.totalTimeMs},
            {"eventsInClip", c.eventsInClip},
            {"eventsRendered", c.eventsRendered},
            {"walkEndReason", c.walkEndReason.empty() ? json(nullptr) : json(c.walkEndReason)},
            {"summary", clipSummaryJson(c.summary)},
            {"events", events},
            {"warnings", warnings},
            {"counts", counts},
            {"conversionWarnings", c.conversionWarnings},
            {"spread", spread},
            {"worst", worstRule(c, worst) ? json(ruleName(worst)) : json(nullptr)}};
}

}  // namespace qvx_toolkit
