// A simulated render on one time axis: the drive the library wrote, the
// moving mass's displacement against X_limit, and the device's acceleration.
#pragma once

#include <quorvantelix.h>

#include <string>

#include "common/clip.h"
#include "plot/plot_scene.h"
#include "render/render.h"
#include "sim/simulation.h"

namespace qvx_cli {

PlotScene simulationPlot(const std::string &title, const Clip &clip, const RenderResult &result,
                         const qvx_sim::Simulation &simulation, const LmpPara &motor);

}  // namespace qvx_cli
