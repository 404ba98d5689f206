// Plots as a list of drawing items, written either as SVG by hand or as PNG
// through cairo, so both formats show the same picture.
#pragma once

#include <string>
#include <vector>

#include "common/clip.h"
#include "profile/profile_io.h"
#include "render/render.h"

namespace qvx_cli {

struct Rgba {
    double r, g, b, a = 1.0;
};

struct PlotItem {
    enum Kind { Rect, Polyline, Text } kind = Polyline;
    std::vector<double> xy;  // Rect: x, y, w, h; Polyline: x0, y0, x1, y1, ...
    Rgba stroke{0, 0, 0, 0};
    Rgba fill{0, 0, 0, 0};
    double width = 1.0;
    bool dashed = false;
    std::string text;
    double fontSize = 12;
    int anchor = -1;  // -1 start, 0 middle, 1 end
};

struct PlotScene {
    double width = 1200, height = 520;
    std::vector<PlotItem> items;
};

// Drive signal over time, each event's span and type, the +-0.95 levels.
PlotScene driveSignalPlot(const std::string& title, const Clip& clip, const RenderResult& result);
// Stored bank waves, one panel per wave class.
PlotScene bankPlot(const std::string& title, const DevPara& profile);

std::string sceneToSvg(const PlotScene& scene);
bool pngSupported();
void writeScenePng(const PlotScene& scene, const std::string& path);

// By the target's extension: .svg or .png; InputError otherwise.
void writeScene(const PlotScene& scene, const std::string& path, const std::string& targetName);
void checkPlotTarget(const std::string& path);

}  // namespace qvx_cli
