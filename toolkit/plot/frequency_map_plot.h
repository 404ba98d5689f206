// The frequency-to-output-acceleration map: the device's peak acceleration
// as the library drives it, against the motor's own at Umax, with the
// motor's resonance F0 and the map's peak marked.
#pragma once

#include <string>
#include <vector>

#include "toolkit/plot/plot_scene.h"
#include "sim/lab/frequency_map.h"

namespace qvx_toolkit {

// `motorF0Hz`: the motor record's resonance. The view's size applies; its
// time range does not (the axis is frequency).
PlotScene frequencyMapPlot(const std::string &title,
                           const std::vector<qvx_sim::FrequencyMapPoint> &map, double deviceMassKg,
                           double motorF0Hz, const PlotView &view = {});

}  // namespace qvx_toolkit
