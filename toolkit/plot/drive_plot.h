// The drive signal of one render as a designer reads it: the file's name as
// the title, the samples with the +-0.95 levels the renderer normalises to,
// each event's requested intensity and sharpness on a second axis over the
// drive, and a labelled strip of the events under it, with the events that
// were not rendered and the point where the walk ended in red.
#pragma once

#include <string>

#include "clip/clip.h"
#include "plot/plot_scene.h"
#include "session/render.h"

namespace qvx_toolkit {

inline constexpr Rgba kNotRendered{0.85, 0.1, 0.1};

// `path` is the clip's file: its name is the title, the path the subtitle.
PlotScene driveSignalPlot(const std::string &path, const Clip &clip, const RenderResult &result);

}  // namespace qvx_toolkit
