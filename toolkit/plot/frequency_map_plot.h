// The frequency-to-output-acceleration map: the device's peak acceleration
// as the library drives it, against the motor's own at Umax.
#pragma once

#include <string>
#include <vector>

#include "plot/plot_scene.h"
#include "sim/lab/frequency_map.h"

namespace qvx_toolkit {

PlotScene frequencyMapPlot(const std::string &title,
                           const std::vector<qvx_sim::FrequencyMapPoint> &map, double deviceMassKg);

}  // namespace qvx_toolkit
