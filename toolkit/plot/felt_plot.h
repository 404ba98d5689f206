// What a made profile feels like: the device's peak acceleration of a
// click and of a continuous event against intensity and against sharpness,
// from the bring-up report.
#pragma once

#include <string>

#include "bringup/bringup_report.h"
#include "toolkit/plot/plot_scene.h"

namespace qvx_toolkit {

// The view's size applies; its time range does not (the axes are percent).
PlotScene feltStrengthPlot(const std::string &title, const std::string &subtitle,
                           const qvx_bringup::FeltCurves &felt, const PlotView &view = {});

}  // namespace qvx_toolkit
