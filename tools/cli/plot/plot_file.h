// A plot written to the file a user names, in the format its extension asks for.
#pragma once

#include <string>

#include "plot/plot_scene.h"

namespace qvx_cli {

// By the target's extension: .svg or .png; InputError otherwise.
void checkPlotTarget(const std::string &path);
// Writes to `path` in the format `targetName` asks for (the two differ while
// the file is staged under a temporary name).
void writeScene(const PlotScene &scene, const std::string &path, const std::string &targetName);

}  // namespace qvx_cli
