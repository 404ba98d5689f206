#include "toolkit/plot/drive_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "toolkit/session/walk_words.h"

namespace qvx_toolkit {

namespace {

const Rgba kSignal{0.05, 0.25, 0.65};
const Rgba kLevel{0.35, 0.35, 0.35};
const Rgba kIntensity{0.85, 0.45, 0.0};
const Rgba kSharpness{0.55, 0.2, 0.7};
const Rgba kCut{0.5, 0.5, 0.5, 0.12};

// The value a curve of this kind adds to (sharpness) or scales by
// (intensity) at `ms`. The library applies a piece strictly inside its
// span; at the piece's ends the line takes the value it reaches there, since
// the single instant of an end plays nothing a reader could see.
std::optional<double> curveAt(const std::vector<Curve> &curves, double ms) {
    for (const Curve &c : curves) {
        if (c.size() < 2 || !(c.front().time <= ms && ms <= c.back().time)) continue;
        for (std::size_t i = 0; i + 1 < c.size(); ++i) {
            if (c[i].time <= ms && ms <= c[i + 1].time) {
                return c[i].value + (c[i + 1].value - c[i].value) * (ms - c[i].time) /
                                        (c[i + 1].time - c[i].time);
            }
        }
    }
    return std::nullopt;
}

// What an event asks for at `ms`, in percent: its own intensity and
// sharpness, with the curves applied where it is a continuous event.
std::pair<double, double> requestedAt(const Clip &clip, const ClipEvent &e, double ms) {
    double intensity = e.intensity, sharpness = e.sharpness;
    if (isContinuousType(e.type)) {
        if (auto c = curveAt(clip.intensityCurves, ms)) intensity = intensity * *c / 100.0;
        if (auto c = curveAt(clip.sharpnessCurves, ms)) sharpness += *c;
    }
    return {std::clamp(intensity, 0.0, 100.0), std::clamp(sharpness, 0.0, 100.0)};
}

// Requested intensity (solid) and sharpness (dashed) over one event, within
// the frame's time range.
void requestedLines(PlotScene &s, const Frame &pct, double perSecond, const Clip &clip,
                    const ClipEvent &e, double alpha) {
    const double t0 = std::max(e.start / 1000.0 * perSecond, pct.x0);
    const double t1 = std::min(eventEndMs(e) / 1000.0 * perSecond, pct.x1);
    if (t1 < t0) return;
    std::vector<double> intensity, sharpness;
    const double columns = std::max(1.0, (pct.px(t1) - pct.px(t0)) / 2);
    const double step = std::max((t1 - t0) / columns, 1e-9);
    for (double t = t0;; t += step) {
        const double at = std::min(t, t1);
        const auto [in, sh] = requestedAt(clip, e, at / perSecond * 1000.0);
        intensity.insert(intensity.end(), {pct.px(at), pct.py(in)});
        sharpness.insert(sharpness.end(), {pct.px(at), pct.py(sh)});
        if (at >= t1) break;
    }
    if (intensity.size() == 2) {  // a transient this narrow: still a visible dash
        intensity.insert(intensity.end(), {intensity[0] + 1.5, intensity[1]});
        sharpness.insert(sharpness.end(), {sharpness[0] + 1.5, sharpness[1]});
    }
    Rgba i = kIntensity, sh = kSharpness;
    i.a = sh.a = alpha;
    s.items.push_back(line(intensity, i, 1.5));
    s.items.push_back(line(sharpness, sh, 1.5, true));
}

// The page's top: title, path, the render's figures and the legend, then,
// for an ended walk, the reason in full, where it has the page's width.
// Returns where the panels may start and the index of the info line, which
// the thinning note may join later.
struct Header {
    double bottom = 0;
    std::size_t infoEnd = 0;
};

Header pageHeader(PlotScene &s, const std::string &path, const Clip &clip,
                  const RenderResult &result, const std::vector<ClipEvent> &dropped, double peak,
                  double left, double textWidth) {
    char info[240];
    std::snprintf(info, sizeof info, "%zu samples at %d Hz, peak %.4f, %d of %zu events rendered%s",
                  result.samples.size(), clip.fs, peak, result.walk.eventsRendered,
                  clip.events.size(), dropped.empty() ? "" : ", more dropped by --duration");
    s.items.push_back(text(left, 24, fileTitle(path), 15, -1));
    double y = wrappedText(s, left, 42, path, 11, textWidth, 15);
    y = wrappedText(s, left, y + 1, info, 11, textWidth, 15);
    Header h;
    h.infoEnd = s.items.size();
    LegendFlow legend{left, s.width - 10, left, y + 7};
    stripLegend(s, legend, !dropped.empty());
    double lx = legend.place(17 + labelWidth("intensity", 11) + 14);
    s.items.push_back(line({lx, legend.y - 4, lx + 14, legend.y - 4}, kIntensity, 1.5));
    s.items.push_back(text(lx + 17, legend.y, "intensity", 11));
    const std::string sharpnessKey = "sharpness (requested, curves applied)";
    lx = legend.place(17 + labelWidth(sharpnessKey, 11) + 14);
    s.items.push_back(line({lx, legend.y - 4, lx + 14, legend.y - 4}, kSharpness, 1.5, true));
    s.items.push_back(text(lx + 17, legend.y, sharpnessKey, 11));
    y = legend.y + 18;
    if (result.walk.ended) {
        y = wrappedText(s, left, y,
                        "walk ended " + whereTheWalkEnded(clip, result.walk) + ": " +
                            whyTheWalkEnded(clip, result.walk),
                        11, textWidth, 15, kNotRendered);
    }
    h.bottom = y;
    return h;
}

// The three panels stacked below the header: the drive, the requested
// levels and the event strip, their heights shared out of what the page
// leaves; the page grows where a smaller one would squeeze them flat.
struct Panels {
    Frame drive, requested, strip;
};

Panels stackPanels(PlotScene &s, double top, double left, double width, double x0, double x1,
                   double yMax) {
    const double below = 10 + kStripHeight + 44;  // gap, strip, tick labels and axis label
    s.height = std::max(s.height, top + 150 + below + 28);
    s.items.front().xy[3] = s.height;  // the background
    const double panels = s.height - top - below - 28;
    const double driveHeight = panels * 0.64, pctHeight = panels - driveHeight;
    const Frame f{left, top, width, driveHeight, x0, x1, -yMax, yMax};
    // A little headroom, so that 100 % stays clear of the frame's edge.
    const Frame pct{left, f.top + f.height + 28, width, pctHeight, x0, x1, -4, 104};
    const Frame strip{left, pct.top + pct.height + 10, width, kStripHeight, x0, x1, 0, 1};
    return {f, pct, strip};
}

// Tick steps that keep their labels at least a line apart.
double fittingStep(double span, double pixels, std::initializer_list<double> steps) {
    for (double step : steps) {
        if (pixels * step / span >= 18) return step;
    }
    return span;
}

// The drive with the normalisation's +-0.95 levels, named in the right
// margin, clear of the frame and its ticks.
void drivePanel(PlotScene &s, const Frame &f, const std::vector<float> &v, double rate,
                double perSecond, double yMax) {
    axes(s, f, "", "drive (fraction of Umax)", fittingStep(2 * yMax, f.height, {0.25, 0.5, 1.0}),
         false);
    for (double level : {0.95, -0.95}) {
        s.items.push_back(
            line({f.left, f.py(level), f.left + f.width, f.py(level)}, kLevel, 1.0, true));
    }
    s.items.push_back(text(f.left + f.width + 6, f.py(0.95) + 4, "+0.95", 10, -1, kLevel));
    s.items.push_back(text(f.left + f.width + 6, f.py(-0.95) + 4, "-0.95", 10, -1, kLevel));
    s.items.push_back(line(envelopeTrace(f, v, rate / perSecond), kSignal, 1.0));
}

const char kRequestedLabel[] = "requested intensity and sharpness";

// Marks are named in the gap between the drive and the requested panel,
// where no trace, grid or tick runs: beside their line, right of it where
// that fits, and only where they clear the panel's own label and each other.
struct GapLabels {
    PlotScene &s;
    const Frame &f;
    double usedTo;

    void add(double x, const std::string &t, Rgba color) {
        const double w = labelWidth(t, 11);
        const bool right = x + 4 + w <= f.left + f.width;
        const double from = right ? x + 4 : x - 4 - w;
        if (from < usedTo + 6) return;
        s.items.push_back(
            text(right ? x + 4 : x - 4, f.top + f.height + 17, t, 11, right ? -1 : 1, color));
        usedTo = from + w;
    }
};

// What a --duration cut off (shaded past the clip's end) and where the walk
// ended (at the event it stopped on, or the clip's start), on every panel.
void cutAndEndMarks(PlotScene &s, const Panels &p, const Clip &clip, const RenderResult &result,
                    bool cut, double clipEndMs, double fromMs, double perSecond) {
    const Frame &f = p.drive;
    GapLabels gap{s, f, f.left - 48 + labelWidth(kRequestedLabel, 12)};
    const Frame *all[] = {&p.drive, &p.requested, &p.strip};
    if (cut) {
        const double xc = f.px(std::max(clipEndMs, fromMs) / 1000.0 * perSecond);
        const double xe = f.left + f.width;
        for (const Frame *q : all) s.items.push_back(rect(xc, q->top, xe - xc, q->height, kCut));
        for (const Frame *q : all) {
            s.items.push_back(line({xc, q->top, xc, q->top + q->height}, kDropped, 1.5, true));
        }
        gap.add(xc, "cut by --duration", kDropped);
    }
    if (!result.walk.ended) return;
    double t = 0;
    if (result.walk.endedAtEvent >= 0 &&
        static_cast<std::size_t>(result.walk.endedAtEvent) < clip.events.size()) {
        t = clip.events[static_cast<std::size_t>(result.walk.endedAtEvent)].start / 1000.0 *
            perSecond;
    }
    if (t >= f.x0 && t <= f.x1) {
        const double x = f.px(t);
        // Through the panels only: the gaps between them hold their labels.
        for (const Frame *q : all) {
            s.items.push_back(line({x, q->top, x, q->top + q->height}, kNotRendered, 2.0));
        }
        gap.add(x, "walk ended", kNotRendered);
    }
}

}  // namespace

PlotScene driveSignalPlot(const std::string &path, const Clip &clip, const RenderResult &result,
                          const std::vector<ClipEvent> &dropped, const PlotView &view) {
    PlotScene s;
    s.width = view.width > 0 ? view.width : 1200;
    s.height = view.height > 0 ? view.height : 680;
    const auto &v = result.samples;
    const double rate = clip.fs;
    double peak = 0;
    for (float x : v) peak = std::max(peak, static_cast<double>(std::fabs(x)));
    const double yMax = std::max(1.0, std::ceil(peak * 10) / 10);

    // The time shown: the drive, and the events a --duration dropped after it.
    const double clipEndMs = std::max(v.size() / rate, 1e-3) * 1000.0;
    double endMs = clipEndMs;
    for (const ClipEvent &e : dropped) endMs = std::max(endMs, double(eventEndMs(e)));
    const auto [fromMs, toMs] = shownRangeMs(view, endMs);
    const TimeUnit unit = timeUnitFor((toMs - fromMs) / 1000.0);
    const double x0 = fromMs / 1000.0 * unit.perSecond, x1 = toMs / 1000.0 * unit.perSecond;

    const double left = 70, width = s.width - 70 - 60;
    s.items.push_back(rect(0, 0, s.width, s.height, {1, 1, 1}));
    const double textWidth = s.width - left - 10;
    const Header header = pageHeader(s, path, clip, result, dropped, peak, left, textWidth);
    const Panels p = stackPanels(s, header.bottom + 12, left, width, x0, x1, yMax);

    drivePanel(s, p.drive, v, rate, unit.perSecond, yMax);
    axes(s, p.requested, "", kRequestedLabel, fittingStep(108, p.requested.height, {25, 50, 100}),
         false, " %");
    for (const ClipEvent &e : clip.events) requestedLines(s, p.requested, unit.perSecond, clip, e, 1.0);
    for (const ClipEvent &e : dropped) requestedLines(s, p.requested, unit.perSecond, clip, e, 0.35);
    const std::size_t unlabelled =
        drawEventStrip(s, p.strip, unit.perSecond, clip, result.walk.eventsRendered, dropped);
    s.items.push_back(
        text(p.strip.left + p.strip.width / 2, p.strip.top + p.strip.height + 34, unit.label, 12, 0));

    cutAndEndMarks(s, p, clip, result, !dropped.empty() && clipEndMs < toMs, clipEndMs, fromMs,
                   unit.perSecond);
    if (unlabelled > 0) {
        PlotItem &last = s.items[header.infoEnd - 1];
        const std::string note = "; labels thinned where events crowd";
        if (last.xy[0] + labelWidth(last.text + note, 11) <= left + textWidth) {
            last.text += note;
        }
    }
    return s;
}

}  // namespace qvx_toolkit
