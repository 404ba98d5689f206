// A figure has one JSON key wherever it is written: an event's envelope
// metrics, its assessment figures (which render --simulate, assess and check
// write) and the bring-up report's effects measure some of the same figures,
// and a reader must find each under the same name in all of them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bringup/bringup_report.h"
#include "toolkit/device/bringup_report_output.h"
#include "toolkit/output/simulation_json.h"

namespace {

std::set<std::string> keysOf(const qvx_toolkit::json &j) {
    std::set<std::string> keys;
    for (const auto &item : j.items()) keys.insert(item.key());
    return keys;
}

TEST(FigureKeys, ShareOneNameAcrossEveryOutput) {
    const std::set<std::string> event = keysOf(qvx_toolkit::eventMetricsJson(qvx_sim::EventMetrics{}));
    const std::set<std::string> figures =
        keysOf(qvx_toolkit::responseFiguresJson(qvx_sim::ResponseFigures{}));
    qvx_bringup::BringUpReport report;
    report.effects.emplace_back();
    const std::set<std::string> bringUp =
        keysOf(qvx_toolkit::bringUpReportToJson(report)["effects"][0]["envelope"]);

    // The figures both the envelope metrics and the assessment give.
    for (const char *shared :
         {"envelopePeakGs", "peakDurationMs", "ringDownMs", "intendedEndMs", "stillRingingAtWindowEnd"}) {
        EXPECT_EQ(event.count(shared), 1u) << shared;
        EXPECT_EQ(figures.count(shared), 1u) << shared;
    }
    // The bring-up report's envelope is a part of the event's.
    for (const std::string &key : bringUp) EXPECT_EQ(event.count(key), 1u) << key;
    EXPECT_EQ(keysOf(qvx_toolkit::clipSummaryJson(qvx_sim::ClipSummary{})).count("peakElectricalPowerW"), 1u);
}

}  // namespace
