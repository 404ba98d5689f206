// A plot written to the file a user names, in the format its extension asks for.
#pragma once

#include <string>

#include "toolkit/output/output_sink.h"
#include "toolkit/plot/plot_scene.h"

namespace qvx_toolkit {

// By the target's extension: .svg or .png; InputError otherwise.
void checkPlotTarget(const std::string &path);
// Writes in the format the target's name asks for.
void writeScene(const PlotScene &scene, OutputSink &sink, const std::string &targetName);

}  // namespace qvx_toolkit
