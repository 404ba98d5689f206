// The strip of a clip's events under a time axis: continuous events in the
// upper lane, transients in the lower, each labelled by its index (C3, T4)
// where the label clears the one before it in its lane; events the library
// did not render in red, events a shorter --duration dropped in grey.
#pragma once

#include <cstddef>
#include <vector>

#include "toolkit/clip/clip.h"
#include "toolkit/plot/plot_scene.h"

namespace qvx_toolkit {

inline constexpr Rgba kNotRendered{0.85, 0.1, 0.1};
inline constexpr Rgba kDropped{0.45, 0.45, 0.45};

// The strip's own height, in pixels.
inline constexpr double kStripHeight = 70;

// Draws the strip in `f` (x: the time axis in `perSecond` units per second;
// y unused), with the time tick labels under it. Returns how many events
// went unlabelled because they crowd.
std::size_t drawEventStrip(PlotScene &s, const Frame &f, double perSecond, const Clip &clip,
                           int eventsRendered, const std::vector<ClipEvent> &dropped);

// The legend's keys of the strip, in the flow.
void stripLegend(PlotScene &s, LegendFlow &flow, bool withDropped);

}  // namespace qvx_toolkit
