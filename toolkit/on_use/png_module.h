// PNG plots as a module: cairo and the font and image libraries it brings
// are loaded only when a plot is written as PNG.
#pragma once

#include "toolkit/output/output_sink.h"
#include "toolkit/plot/plot_scene.h"

namespace qvx_toolkit {

struct PngModuleFunctions {
    int layout;
    void (*writeScenePng)(const PlotScene &scene, OutputSink &sink);
};

constexpr int kPngModuleLayout = 1;
constexpr const char *kPngModuleFile = "libqvx_png_module.so";
constexpr const char *kPngModuleEntry = "qvx_png_module_functions";

}  // namespace qvx_toolkit
