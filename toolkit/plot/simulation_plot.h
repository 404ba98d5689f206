// A simulated render on one time axis: the drive the library wrote, the
// moving mass's displacement against the displacement limit, the device's
// acceleration, and the strip of the clip's events under them.
#pragma once

#include <quorvantelix.h>

#include <string>
#include <vector>

#include "toolkit/clip/clip.h"
#include "toolkit/plot/plot_scene.h"
#include "toolkit/session/render.h"
#include "sim/simulation.h"

namespace qvx_toolkit {

// `path` is the clip's file: its name is the title, the path goes below it.
// `dropped`: the events a shorter --duration left out.
PlotScene simulationPlot(const std::string &path, const Clip &clip, const RenderResult &result,
                         const qvx_sim::Simulation &simulation,
                         const std::vector<ClipEvent> &dropped = {}, const PlotView &view = {});

}  // namespace qvx_toolkit
