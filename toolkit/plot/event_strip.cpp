#include "toolkit/plot/event_strip.h"

#include <algorithm>
#include <string>

namespace qvx_toolkit {

namespace {

const Rgba kTransient{0.95, 0.55, 0.1, 0.45};
const Rgba kContinuous{0.2, 0.6, 0.3, 0.35};
const Rgba kNotRenderedFill{kNotRendered.r, kNotRendered.g, kNotRendered.b, 0.35};
const Rgba kDroppedFill{kDropped.r, kDropped.g, kDropped.b, 0.25};

constexpr double kLabelSize = 10;
constexpr double kLabelGap = 4;  // pixels kept clear between labels of a lane

struct Lane {
    // For the 70 px strip each lane is 34 px high, with 2 px left clear between them.
    double top, height;
    // Starts far left of any page, so the first label of a lane passes the gap test.
    double labelEnd = -1e9;  // right edge of the last label placed
};

}  // namespace

std::size_t drawEventStrip(PlotScene &s, const Frame &f, double perSecond, const Clip &clip,
                           int eventsRendered, const std::vector<ClipEvent> &dropped) {
    Lane lanes[2] = {{f.top, f.height / 2 - 1}, {f.top + f.height / 2 + 1, f.height / 2 - 1}};
    xGrid(s, f, true);
    s.items.push_back(rect(f.left, f.top, f.width, f.height, {0, 0, 0, 0}, kInk));
    s.items.push_back(text(f.left - 6, lanes[0].top + lanes[0].height / 2 + 4, "C", 11, 1));
    s.items.push_back(text(f.left - 6, lanes[1].top + lanes[1].height / 2 + 4, "T", 11, 1));

    std::size_t unlabelled = 0;
    const auto draw = [&](const ClipEvent &e, const std::string &name, Rgba fill, Rgba ink) {
        const bool cont = isContinuousType(e.type);
        const double t0 = e.start / 1000.0 * perSecond;
        const double t1 = static_cast<double>(eventEndMs(e)) / 1000.0 * perSecond;
        if (t1 < f.x0 || t0 > f.x1) return;
        const double x0 = f.px(std::max(t0, f.x0));
        const double x1 = std::max(f.px(std::min(t1, f.x1)), x0 + 1.5);
        Lane &lane = lanes[cont ? 0 : 1];
        s.items.push_back(rect(x0, lane.top, x1 - x0, lane.height, fill));
        const std::string tag = std::string(cont ? "C" : "T") + name;
        if (x0 + 2 >= lane.labelEnd + kLabelGap &&
            x0 + 2 + labelWidth(tag, kLabelSize) <= f.left + f.width) {
            // On a box of its own: the strip's grid lines pass under it.
            label(s, x0 + 2, lane.top + 13, tag, kLabelSize, -1, ink);
            lane.labelEnd = x0 + 2 + labelWidth(tag, kLabelSize);
        } else {
            ++unlabelled;
        }
    };
    const std::vector<int> number = eventFileNumbers(clip);
    for (std::size_t i = 0; i < clip.events.size(); ++i) {
        const ClipEvent &e = clip.events[i];
        const bool rendered = static_cast<int>(i) < eventsRendered;
        draw(e, std::to_string(number[i]),
             !rendered                  ? kNotRenderedFill
             : isContinuousType(e.type) ? kContinuous
                                        : kTransient,
             rendered ? kInk : kNotRendered);
    }
    // Dropped events have no index in the clip the library received.
    for (const ClipEvent &e : dropped) draw(e, " dropped", kDroppedFill, kDropped);
    return unlabelled;
}

void stripLegend(PlotScene &s, LegendFlow &flow, bool withDropped) {
    struct Key {
        const char *name;
        Rgba color;
    } keys[] = {{"transient", kTransient},
                {"continuous", kContinuous},
                {"not rendered", kNotRenderedFill},
                {"dropped by --duration", kDroppedFill}};
    for (const Key &k : keys) {
        // The dropped key is recognised by its red component, so no other key's colour may share
        // that value.
        if (!withDropped && k.color.r == kDroppedFill.r) continue;
        const double x = flow.place(17 + labelWidth(k.name, 11) + 14);
        s.items.push_back(rect(x, flow.y - 9, 12, 10, k.color));
        s.items.push_back(text(x + 17, flow.y, k.name, 11));
    }
}

}  // namespace qvx_toolkit
