// Plots as SVG, written by hand: the format needs no library.
#pragma once

#include <string>

#include "toolkit/plot/plot_scene.h"

namespace qvx_toolkit {

std::string sceneToSvg(const PlotScene &scene);

}  // namespace qvx_toolkit
