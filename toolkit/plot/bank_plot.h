// The stored bank waves of a device profile, one panel per wave class.
#pragma once

#include <string>

#include "plot/plot_scene.h"
#include "device/profile_io.h"

namespace qvx_toolkit {

PlotScene bankPlot(const std::string &title, const DevPara &profile);

}  // namespace qvx_toolkit
