// The stored bank waves of a device profile, one panel per wave class, each
// axis saying what its values are: relative displacement, no unit.
#pragma once

#include <string>

#include "toolkit/device/profile_io.h"
#include "toolkit/plot/plot_scene.h"

namespace qvx_toolkit {

// The view's time range is in ms of the stored waves.
PlotScene bankPlot(const std::string &title, const DevPara &profile, const PlotView &view = {});

}  // namespace qvx_toolkit
