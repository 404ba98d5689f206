#include "toolkit/check/check_report.h"

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "toolkit/check/check_json.h"
#include "toolkit/clip/input_error.h"
#include "toolkit/output/output_files.h"
#include "toolkit/output/simulation_report.h"
#include "sim/metrics/perception.h"

namespace qvx_toolkit {

namespace fs = std::filesystem;

namespace {

// Wide enough to read a clip of a few seconds event by event; the plot area
// lies below a line of text and event numbers, above a time axis.
constexpr int kPictureWidth = 960, kPictureHeight = 240, kPicturePoints = 480;
constexpr int kPlotTop = 30, kPlotBottom = kPictureHeight - 22;
// Events are numbered on the picture while their numbers have room.
constexpr std::size_t kMostNumberedEvents = 60;
// Indexed modulo 6 in both the legend and the pictures, so a seventh device repeats the first
// colour. A change in the number of colours must reach both places.
const char *kDeviceColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b"};

// Works in one pass over the input, so the ampersand of an entity just written is not escaped
// again. Single quotes pass through unchanged, which is why attributes holding escaped text are
// written in double quotes.
std::string escape(const std::string &s) {
    std::string out;
    for (char ch : s) {
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += ch;
        }
    }
    return out;
}

// One decimal is enough for picture coordinates and keeps the page small; snprintf cuts a text
// that would not fit the buffer.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// `values` thinned to at most kPicturePoints by the largest of each stretch,
// as an SVG polyline's points over the picture's width, 1 at the top.
std::string polyline(const std::vector<float> &values, std::size_t span, double scale) {
    std::string points;
    // A span of 0 would give no bins and a division by zero below.
    if (values.empty() || span == 0) return points;
    const std::size_t bins = std::min<std::size_t>(kPicturePoints, span);
    for (std::size_t b = 0; b < bins; ++b) {
        float v = 0;
        // Integer bounds make the bins meet without gaps or overlap: with a span of 600 and 240
        // bins, bin 0 takes values 0 and 1, bin 1 takes 2 to 4. Values missing beyond the end of a
        // shorter series count as 0, so its line drops to the baseline.
        for (std::size_t k = b * span / bins; k < (b + 1) * span / bins && k < values.size(); ++k)
            v = std::max(v, values[k]);
        // The point sits at the middle of its bin: bin 0 of 240 lands at x = 1.
        const double x = (b + 0.5) * kPictureWidth / bins;
        // SVG's y grows downwards, so the value is subtracted from the baseline: half the scale
        // gives 106 - 0.5 * 90 = 61. Values above the scale are held at the top line.
        const double y = kPlotBottom - std::min(1.0, v / scale) * (kPlotBottom - kPlotTop);
        points += number(x) + "," + number(y) + " ";
    }
    return points;
}

// A step of 1, 2 or 5 times a power of ten giving at most about ten ticks.
int tickStepMs(std::size_t spanMs) {
    int step = 1;
    for (int decade = 1;; decade *= 10) {
        for (int m : {1, 2, 5}) {
            step = m * decade;
            if (spanMs / static_cast<std::size_t>(step) <= 10) return step;
        }
    }
}

std::string xOf(double ms, std::size_t span) { return number(ms * kPictureWidth / static_cast<double>(span)); }

std::string timeAxis(std::size_t span) {
    std::string svg = "<line x1=\"0\" x2=\"" + std::to_string(kPictureWidth) + "\" y1=\"" +
                      std::to_string(kPlotBottom) + "\" y2=\"" + std::to_string(kPlotBottom) +
                      "\" stroke=\"#999\"/>";
    const int step = tickStepMs(span);
    for (std::size_t t = 0; t <= span; t += static_cast<std::size_t>(step)) {
        const std::string x = xOf(static_cast<double>(t), span);
        svg += "<line x1=\"" + x + "\" x2=\"" + x + "\" y1=\"" + std::to_string(kPlotBottom) +
               "\" y2=\"" + std::to_string(kPlotBottom + 4) + "\" stroke=\"#999\"/>";
        const char *anchor = t == 0 ? "start" : (t + static_cast<std::size_t>(step) > span ? "end" : "middle");
        svg += "<text x=\"" + x + "\" y=\"" + std::to_string(kPictureHeight - 6) +
               "\" font-size=\"11\" fill=\"#555\" text-anchor=\"" + anchor + "\">" +
               std::to_string(t) + (t == 0 ? " ms" : "") + "</text>";
    }
    return svg;
}

// Each event's start as a faint line, numbered as its file numbers it.
std::string eventMarks(const ClipCheck &check, std::size_t span) {
    std::string svg;
    const bool numbered = check.events.size() <= kMostNumberedEvents;
    for (const EventCheck &e : check.events) {
        const std::string x = xOf(e.startMs, span);
        svg += "<line class=\"event\" x1=\"" + x + "\" x2=\"" + x + "\" y1=\"" +
               std::to_string(kPlotTop) + "\" y2=\"" + std::to_string(kPlotBottom) +
               "\" stroke=\"#ddd\"><title>" + describeEvent(e.index, e.continuous, e.startMs) +
               "</title></line>";
        if (numbered) {
            const double at = e.startMs * kPictureWidth / static_cast<double>(span);
            const char *anchor = at < 6 ? "start" : (at > kPictureWidth - 6 ? "end" : "middle");
            svg += "<text x=\"" + x + "\" y=\"" + std::to_string(kPlotTop - 3) +
                   "\" font-size=\"10\" fill=\"#777\" text-anchor=\"" + anchor + "\">" +
                   std::to_string(e.index) + "</text>";
        }
    }
    return svg;
}

// A device's warnings as marks in its colour at the events they name, one
// row per device below the event numbers; the message is the mark's title.
std::string warningMarks(const ClipCheck &check, std::size_t row, const char *colour, std::size_t span) {
    std::string svg;
    const int y = kPlotTop + 8 + 10 * static_cast<int>(row);
    for (const Warning &w : check.warnings) {
        const auto e = std::find_if(check.events.begin(), check.events.end(),
                                    [&](const EventCheck &x) { return x.index == w.event; });
        if (e == check.events.end()) continue;  // not played: listed below the picture
        const double x = std::clamp(e->startMs * kPictureWidth / static_cast<double>(span), 5.0,
                                    kPictureWidth - 5.0);
        svg += "<path class=\"warning\" d=\"M" + number(x - 5) + "," + std::to_string(y - 5) + " h10 l-5,9 z\" fill=\"" +
               colour + "\"><title>" + escape(std::string("[") + ruleName(w.rule) + "] " + w.message) +
               "</title></path>";
    }
    return svg;
}

std::string clipPicture(const BatchResult &batch, std::size_t clip) {
    const ClipCheck *any = nullptr;
    double peak = 0;
    std::size_t span = 0;
    for (const BatchCell &cell : batch.cells) {
        if (cell.clip != clip || !cell.checked) continue;
        any = &cell.check;
        span = std::max(span, cell.check.accelerationEnvelopePerMsG.size());
        for (float v : cell.check.accelerationEnvelopePerMsG) peak = std::max(peak, double{v});
    }
    if (!any) return "<p>not checked on any device</p>";
    span = std::max<std::size_t>(span, 1);
    // The scale reaches at least the level the weak rule asks for (at
    // 200 Hz), drawn dashed, so that a clip too weak to feel looks weak.
    const double felt =
        std::pow(10.0, (qvx_sim::detectionThresholdDb(200.0) + kMinSensationLevelDb) / 20.0);
    peak = std::max(peak, felt);
    char scale[64];
    std::snprintf(scale, sizeof scale, "%.3g g", peak);
    const double feltY = kPlotBottom - felt / peak * (kPlotBottom - kPlotTop);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                      std::to_string(kPictureWidth) + " " + std::to_string(kPictureHeight) +
                      "\" width=\"" + std::to_string(kPictureWidth) + "\" height=\"" +
                      std::to_string(kPictureHeight) + "\" role=\"img\"><title>requested intensity " +
                      "(grey, 0 to 100 %) and simulated acceleration envelope (per device, 0 to " +
                      scale + ") of " + escape(any->clip) + ", events and warnings marked</title>" +
                      "<rect width=\"100%\" height=\"100%\" fill=\"#fff\" stroke=\"#ccc\"/>";
    svg += eventMarks(*any, span);
    svg += "<polyline fill=\"none\" stroke=\"#999\" stroke-width=\"3\" points=\"" +
           polyline(any->requestedPerMs, span, 1.0) + "\"/>";
    for (const BatchCell &cell : batch.cells) {
        if (cell.clip != clip || !cell.checked) continue;
        svg += "<polyline fill=\"none\" stroke-width=\"1.5\" stroke=\"" +
               std::string(kDeviceColours[cell.device % 6]) + "\" points=\"" +
               polyline(cell.check.accelerationEnvelopePerMsG, span, peak) +
               "\"/>";
    }
    for (const BatchCell &cell : batch.cells) {
        if (cell.clip != clip || !cell.checked) continue;
        svg += warningMarks(cell.check, cell.device, kDeviceColours[cell.device % 6], span);
    }
    svg += "<line x1=\"0\" x2=\"" + std::to_string(kPictureWidth) + "\" y1=\"" + number(feltY) +
           "\" y2=\"" + number(feltY) + "\" stroke=\"#777\" stroke-dasharray=\"4 3\"><title>" +
           number(kMinSensationLevelDb) + " dB above the hand's detection threshold at 200 Hz</title></line>";
    svg += "<text x=\"4\" y=\"12\" font-size=\"11\" fill=\"#555\">top: "
           "100 %, " + std::string(scale) + "; dashed: 10 dB above feeling at 200 Hz; numbers: "
           "events, as the file numbers them; triangles: warnings</text>";
    svg += timeAxis(span) + "</svg>";
    return svg;
}

// Under each picture: what reading the clip could not keep, then every
// warning on every device, where and why.
std::string clipNotes(const BatchResult &batch, std::size_t clip) {
    std::string html;
    for (const BatchCell &cell : batch.cells) {
        if (cell.clip != clip || !cell.checked) continue;
        if (!cell.check.conversionWarnings.empty()) {
            html += "<p>Conversion warnings (the verdict is on the clip as converted):</p><ul class=\"conversion\">";
            for (const std::string &w : cell.check.conversionWarnings) html += "<li>" + escape(w) + "</li>";
            html += "</ul>";
        }
        break;
    }
    for (const BatchCell &cell : batch.cells) {
        if (cell.clip != clip) continue;
        const std::string device = "<span style=\"color:" + std::string(kDeviceColours[cell.device % 6]) +
                                   "\">&#9632;</span> " + escape(batch.devices[cell.device]);
        if (!cell.checked) {
            html += "<p>" + device + ": not checked: " + escape(cell.error) + "</p>";
            continue;
        }
        if (cell.check.warnings.empty()) {
            html += "<p>" + device + ": no warnings</p>";
            continue;
        }
        html += "<details><summary>" + device + ": " + escape(ruleCounts(cell.check)) +
                "</summary><ul class=\"warnings\">";
        for (const Warning &w : cell.check.warnings)
            html += "<li>[" + std::string(ruleName(w.rule)) + "] " + escape(w.message) + "</li>";
        html += "</ul></details>";
    }
    return html;
}

// The td classes ok, warn, bad and error are the ones batchReportHtml gives its cells, so a
// renamed class has to change in both places.
const char *kPageHead = R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Clip check</title>
<style>
body{font-family:sans-serif;margin:1.5em;color:#222}
table{border-collapse:collapse}th,td{border:1px solid #ccc;padding:3px 8px;text-align:left}
th{background:#eee;cursor:pointer}td.ok{color:#2a7a2a}td.warn{background:#fff3d6}
td.bad{background:#fbd9d9}td.error{background:#ddd}.legend span{margin-right:1em}
section{margin:1em 0}h2{font-size:1em;margin:0.3em 0}
</style></head><body>
<h1>Will it be felt, and felt as meant?</h1>
)";

// Keys are compared as numbers when both parse as such, otherwise as text. The first click on a
// column sorts ascending, and data-order on the header makes each further click reverse it. The
// script looks for the table as soon as it runs, so it must follow the table in the page.
const char *kPageScript = R"(<script>
// Sorts the table by the clicked column: cells carry their sort key.
(function () {
  var table = document.getElementById('checks');
  var headers = table.tHead.rows[0].cells;
  Array.prototype.forEach.call(headers, function (th, column) {
    th.addEventListener('click', function () {
      var body = table.tBodies[0];
      var rows = Array.prototype.slice.call(body.rows);
      var down = th.getAttribute('data-order') !== 'up';
      rows.sort(function (a, b) {
        var x = a.cells[column].getAttribute('data-key'), y = b.cells[column].getAttribute('data-key');
        var nx = parseFloat(x), ny = parseFloat(y);
        var order = (!isNaN(nx) && !isNaN(ny)) ? nx - ny : x.localeCompare(y);
        return down ? order : -order;
      });
      rows.forEach(function (r) { body.appendChild(r); });
      th.setAttribute('data-order', down ? 'up' : 'down');
    });
  });
  document.body.setAttribute('data-ready', 'yes');
})();
</script>
)";

}  // namespace

json batchSummaryJson(const BatchResult &batch) {
    json checks = json::array();
    for (const BatchCell &cell : batch.cells) {
        if (cell.checked) {
            checks.push_back(clipCheckJson(cell.check));
        } else {
            // A cell without a check still gets an entry, so checks has as many entries as the
            // batch has cells. Readers can tell it by its error key, which clipCheckJson does not
            // write.
            checks.push_back({{"clip", batch.clips[cell.clip]},
                              {"device", batch.devices[cell.device]},
                              {"error", cell.error}});
        }
    }
    return {{"clips", batch.clips},
            {"devices", batch.devices},
            {"warnings", batch.warnings()},
            {"notChecked", batch.failures()},
            {"checks", checks}};
}

std::string batchReportHtml(const BatchResult &batch) {
    std::string page = kPageHead;
    page += "<p>" + std::to_string(batch.clips.size()) + " clips on " +
            std::to_string(batch.devices.size()) + " devices: " +
            std::to_string(batch.warnings()) + " warnings, " + std::to_string(batch.failures()) +
            " not checked. Each cell gives the worst warning, the number of warnings and their "
            "count per rule; click a column to sort.</p>\n";
    for (const BatchCell &cell : batch.cells) {
        if (!cell.checked) continue;
        page += "<p class=\"model\">" + escape(simulationAssumptions(cell.check.deviceMassKg)) + ".</p>\n";
        break;
    }
    page += "<p class=\"legend\">";
    for (std::size_t d = 0; d < batch.devices.size(); ++d) {
        page += "<span style=\"color:" + std::string(kDeviceColours[d % 6]) + "\">&#9632; " +
                escape(batch.devices[d]) + "</span>";
    }
    page += "<span style=\"color:#999\">&#9632; requested intensity</span> against each device's simulated acceleration envelope, on one scale per clip</p>\n";
    page += "<table id=\"checks\"><thead><tr><th>clip</th>";
    for (const std::string &d : batch.devices) page += "<th>" + escape(d) + "</th>";
    page += "</tr></thead><tbody>\n";
    for (std::size_t c = 0; c < batch.clips.size(); ++c) {
        page += "<tr><td data-key=\"" + escape(batch.clips[c]) + "\"><a href=\"#clip" +
                std::to_string(c) + "\">" + escape(batch.clips[c]) + "</a></td>";
        for (const BatchCell &cell : batch.cells) {
            if (cell.clip != c) continue;
            Rule worst;
            if (!cell.checked) {
                page += "<td class=\"error\" data-key=\"-1\" title=\"" + escape(cell.error) +
                        "\">not checked</td>";
            } else if (worstRule(cell.check, worst)) {
                // Sorted worst first: the rule's rank, then more warnings first.
                const int key = static_cast<int>(worst) * 10000 -
                                static_cast<int>(std::min<std::size_t>(cell.check.warnings.size(), 9999));
                std::string title;
                for (const Warning &w : cell.check.warnings) title += w.message + "\n";
                page += std::string("<td class=\"") +
                        (std::string(ruleSeverity(worst)) == "fault" ? "bad" : "warn") + "\" data-key=\"" +
                        std::to_string(key) + "\" title=\"" + escape(title) + "\">" +
                        ruleName(worst) + " (" + std::to_string(cell.check.warnings.size()) +
                        ")<br><small>" + escape(ruleCounts(cell.check)) + "</small></td>";
            } else {
                page += "<td class=\"ok\" data-key=\"100000\">ok</td>";
            }
        }
        page += "</tr>\n";
    }
    page += "</tbody></table>\n";
    for (std::size_t c = 0; c < batch.clips.size(); ++c) {
        page += "<section id=\"clip" + std::to_string(c) + "\"><h2>" + escape(batch.clips[c]) +
                "</h2>" + clipPicture(batch, c) + clipNotes(batch, c) + "</section>\n";
    }
    page += kPageScript;
    page += "</body></html>\n";
    return page;
}

void checkReportTarget(const std::string &directory, const std::vector<std::string> &inputs) {
    std::error_code ec;
    if (fs::exists(directory, ec) && !fs::is_directory(directory, ec)) {
        throw FileError(outputError(directory, "not a directory"), ENOTDIR);
    }
    const fs::path dir(directory);
    if (!fs::exists(dir, ec)) {
        // Made, with any folders missing above it, once the checks are done:
        // no input can be inside it yet. What exists above it must be a folder.
        fs::path above = fs::absolute(dir, ec).lexically_normal();
        while (!above.empty() && !fs::exists(above, ec) && above != above.parent_path())
            above = above.parent_path();
        if (!fs::is_directory(above, ec)) {
            throw FileError(outputError(directory, "not a directory: " + above.string()), ENOTDIR);
        }
        return;
    }
    checkOutputs({(dir / "summary.json").string(), (dir / "index.html").string()}, inputs);
}

void addCheckReport(StagedOutputs &outputs, const std::string &directory, const BatchResult &batch) {
    std::error_code ec;
    // A directory that already exists is not an error here, so a report can be written into it
    // again.
    fs::create_directories(directory, ec);
    if (ec) throw FileError(outputError(directory, ec.message()), ec.value());
    const fs::path dir(directory);
    // The lambda builds the text only when it is called. It captures the caller's batch by
    // reference, so that object must stay alive and unchanged until the outputs have been written.
    outputs.add((dir / "summary.json").string(),
                [&batch](OutputSink &out) { out.write(batchSummaryJson(batch).dump(2) + "\n"); });
    outputs.add((dir / "index.html").string(),
                [&batch](OutputSink &out) { out.write(batchReportHtml(batch)); });
}

}  // namespace qvx_toolkit
