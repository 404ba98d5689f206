// What a made profile feels like: the device's peak acceleration of a
// click and of a continuous event against intensity and against sharpness,
// from the bring-up report.
#pragma once

#include <string>

#include "bringup/bringup_report.h"
#include "toolkit/plot/plot_scene.h"

namespace qvx_toolkit {

// The view's size applies; its time range does not (the axes are percent).
// The intensity panel's guide is acceleration as intensity^intensityPower
// through the full-intensity point: the profile's intensity law (2 for
// the square law, 1 for the linear one).
PlotScene feltStrengthPlot(const std::string &title, const std::string &subtitle,
                           const qvx_bringup::FeltCurves &felt, const PlotView &view = {},
                           double intensityPower = 2.0);

}  // namespace qvx_toolkit
