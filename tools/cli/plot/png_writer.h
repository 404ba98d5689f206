// Plots as PNG through cairo, when the build has it.
#pragma once

#include <string>

#include "plot/plot_scene.h"

namespace qvx_cli {

bool pngSupported();
void writeScenePng(const PlotScene &scene, const std::string &path);

}  // namespace qvx_cli
