#include "toolkit/plot/simulation_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "toolkit/output/simulation_report.h"
#include "toolkit/plot/event_strip.h"

namespace qvx_toolkit {

namespace {

const Rgba kDrive{0.05, 0.25, 0.65};
const Rgba kDisplacement{0.55, 0.25, 0.6};
const Rgba kAcceleration{0.1, 0.5, 0.3};
const Rgba kLevel{0.8, 0.1, 0.1};
const Rgba kEventStart{0.4, 0.4, 0.4, 0.6};

// Largest magnitude, 0 for an empty trace. A sample that is not a number is passed over, because
// comparing it with the peak is false.
double peakOf(const std::vector<float> &v) {
    double peak = 0;
    for (float x : v) peak = std::max(peak, static_cast<double>(std::fabs(x)));
    return peak;
}

// A symmetric range a little above `peak`, on a step of the nice ladder.
double rangeAbove(double peak) {
    // An all-zero trace would give a range of no height, and Frame::py would divide by zero.
    if (!(peak > 0)) return 1.0;
    const double step = niceStep(peak, 4);
    // With peak 0.9 and a step of 0.2: 0.945 / 0.2 is 4.7, rounded up to 5 steps, so the range is
    // 1.0.
    return std::ceil(peak * 1.05 / step) * step;
}

// Dashed lines at plus and minus `level`, each labelled in the margin right of the frame. The
// level has to lie within the frame's range, since nothing clips the lines; the callers' ranges
// see to that.
void levels(PlotScene &s, const Frame &f, double level, const std::string &label) {
    for (double y : {level, -level}) {
        s.items.push_back(line({f.left, f.py(y), f.left + f.width, f.py(y)}, kLevel, 1.0, true));
    }
    s.items.push_back(text(f.left + f.width + 6, f.py(level) + 4, "+" + label, 11, -1, kLevel));
    s.items.push_back(text(f.left + f.width + 6, f.py(-level) + 4, "-" + label, 11, -1, kLevel));
}

}  // namespace

PlotScene simulationPlot(const std::string &path, const Clip &clip, const RenderResult &result,
                         const qvx_sim::Simulation &simulation,
                         const std::vector<ClipEvent> &dropped, const PlotView &view) {
    const qvx_sim::Trace &t = simulation.trace;
    PlotScene s;
    s.width = view.width > 0 ? view.width : 1200;
    s.height = view.height > 0 ? view.height : 1000;
    // The background must stay the first item: the others are painted over it, and its height is
    // corrected below through items.front().
    s.items.push_back(rect(0, 0, s.width, s.height, {1, 1, 1}));
    // The trace runs on through the ring-down; dropped events may lie past it.
    double endMs = std::max(t.size() / t.rate, 1e-3) * 1000.0;
    for (const ClipEvent &e : dropped) endMs = std::max(endMs, double(eventEndMs(e)));
    const auto [fromMs, toMs] = shownRangeMs(view, endMs);
    // The unit follows the stretch shown, not the whole trace: a 500 ms view of a 10 s clip reads
    // in milliseconds.
    const TimeUnit unit = timeUnitFor((toMs - fromMs) / 1000.0);
    const double x0 = fromMs / 1000.0 * unit.perSecond, x1 = toMs / 1000.0 * unit.perSecond;
    // 80 pixels on the left for tick and axis labels, 70 on the right for the level labels: on a
    // 1200 pixel page the panels run from 80 to 1130.
    const double left = 80, width = s.width - 150, gap = 56;
    char info[240];
    std::snprintf(info, sizeof info,
                  "%zu samples at %d Hz, %d of %zu events rendered; peak %.3f g, %.3f mm; dashed "
                  "verticals: event starts",
                  result.samples.size(), clip.fs, result.walk.eventsRendered, clip.events.size(),
                  simulation.summary.peakDeviceAccelerationG,
                  simulation.summary.peakDisplacementMm);
    s.items.push_back(text(left, 24, fileTitle(path), 15, -1));
    const double textWidth = s.width - left - 10;
    double y = wrappedText(s, left, 40, path + ": " + info, 11, textWidth, 15);
    y = wrappedText(s, left, y + 1, simulationAssumptions(t.deviceMassKg), 11, textWidth, 15);
    const double top = y + 13;
    // The page grows where a smaller one would squeeze the panels flat.
    const double minPanel = 80;
    const double below = 12 + kStripHeight + 44;  // gap, strip, tick labels and axis label
    s.height = std::max(s.height, top + 3 * minPanel + 2 * gap + below + 20);
    s.items.front().xy[3] = s.height;  // the background
    // The same terms as in the minimum height above, so a panel comes out at 80 pixels or more.
    const double panelHeight = (s.height - top - below - 2 * gap - 20) / 3;

    // The drive stops where the library's output does; the trace goes on
    // through the ring-down, so the drive is drawn as zero there.
    std::vector<float> drive(result.samples);
    drive.resize(t.size(), 0.0f);
    // The datasheet's excursion limit where the motor file gives one.
    const double limitMm = simulation.summary.displacementLimitMm;
    // A limit that is not finite means none was given: it then neither widens the range nor gets
    // its lines.
    const bool limitGiven = std::isfinite(limitMm);
    // At least 1, so that the lines at 0.95 stay inside the panel even for a weak drive.
    const double driveRange = std::max(1.0, rangeAbove(peakOf(drive)));
    // The limit counts towards the range, so its lines are in view even when the motion stays far
    // below it.
    const double displacementRange =
        rangeAbove(std::max(peakOf(t.displacementMm), limitGiven ? limitMm : 0.0));
    const double accelerationRange = rangeAbove(peakOf(t.deviceAccelerationG));

    // Holds references, not copies: `drive` and the simulation's trace must outlive the loop
    // below.
    struct Panel {
        const std::vector<float> &values;
        double range;
        const char *label;
        Rgba color;
    } panels[] = {
        {drive, driveRange, "drive (fraction of Umax)", kDrive},
        {t.displacementMm, displacementRange, "displacement (mm)", kDisplacement},
        {t.deviceAccelerationG, accelerationRange, "device acceleration (g)", kAcceleration}};
    for (int p = 0; p < 3; ++p) {
        const Panel &panel = panels[p];
        // The range is symmetric, so zero runs through the middle of each panel.
        Frame f{left,       top + p * (panelHeight + gap), width, panelHeight, x0, x1, -panel.range,
                panel.range};
        axes(s, f, "", panel.label, tickStep(2 * panel.range, f.height, 4), false);
        for (const auto &m : simulation.events) {
            const double at = m.startS * unit.perSecond;
            // Frame::px does not clip, so an event outside the time shown would be drawn beyond
            // the frame.
            if (at < x0 || at > x1) continue;
            const double x = f.px(at);
            s.items.push_back(line({x, f.top, x, f.top + f.height}, kEventStart, 1.0, true));
        }
        if (p == 0) levels(s, f, 0.95, "0.95");
        if (p == 1 && limitGiven) levels(s, f, limitMm, "limit");
        // The rate becomes samples per axis unit: 24000 Hz on a millisecond axis is 24, so sample
        // 48 lies at 2 ms.
        s.items.push_back(
            line(envelopeTrace(f, panel.values, t.rate / unit.perSecond), panel.color, 1.0));
    }

    // The events under the three panels, on their time axis.
    const Frame strip{left, top + 3 * panelHeight + 2 * gap + 12, width, kStripHeight, x0, x1, 0,
                      1};
    drawEventStrip(s, strip, unit.perSecond, clip, result.walk.eventsRendered, dropped);
    s.items.push_back(
        text(strip.left + strip.width / 2, strip.top + strip.height + 34, unit.label, 12, 0));

    return s;
}

}  // namespace qvx_toolkit
