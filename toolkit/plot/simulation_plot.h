// A simulated render on one time axis: the drive the library wrote, the
// moving mass's displacement against X_limit, and the device's acceleration.
#pragma once

#include <quorvantelix.h>

#include <string>

#include "clip/clip.h"
#include "plot/plot_scene.h"
#include "session/render.h"
#include "sim/simulation.h"

namespace qvx_toolkit {

// `path` is the clip's file: its name is the title, the path goes below it.
PlotScene simulationPlot(const std::string &path, const Clip &clip, const RenderResult &result,
                         const qvx_sim::Simulation &simulation);

}  // namespace qvx_toolkit
