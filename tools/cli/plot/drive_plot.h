// The drive signal of one render: the samples, each event's span and type,
// and the +-0.95 levels the renderer normalises to.
#pragma once

#include <string>

#include "common/clip.h"
#include "plot/plot_scene.h"
#include "render/render.h"

namespace qvx_cli {

PlotScene driveSignalPlot(const std::string &title, const Clip &clip, const RenderResult &result);

}  // namespace qvx_cli
