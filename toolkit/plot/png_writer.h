// Plots as PNG through cairo, when the build has it.
#pragma once

#include <string>

#include "toolkit/output/output_sink.h"
#include "toolkit/plot/plot_scene.h"

namespace qvx_toolkit {

bool pngSupported();
void writeScenePng(const PlotScene &scene, OutputSink &sink);

}  // namespace qvx_toolkit
