// Plots as a list of drawing items, written either as SVG by hand or as PNG
// through cairo, so both formats show the same picture; and the few drawing
// primitives every plot is made of.
#pragma once

#include <string>
#include <vector>

namespace qvx_toolkit {

struct Rgba {
    double r, g, b, a = 1.0;
};

inline constexpr Rgba kInk{0.15, 0.15, 0.15};
inline constexpr Rgba kGrid{0.85, 0.85, 0.85};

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

// A panel: where it sits on the page and the data range it shows.
struct Frame {
    double left, top, width, height;  // pixels
    double x0, x1, y0, y1;            // data range
    double px(double x) const { return left + (x - x0) / (x1 - x0) * width; }
    double py(double y) const { return top + (y1 - y) / (y1 - y0) * height; }
};

PlotItem line(std::vector<double> xy, Rgba stroke, double width = 1.0, bool dashed = false);
PlotItem rect(double x, double y, double w, double h, Rgba fill, Rgba stroke = {0, 0, 0, 0});
PlotItem text(double x, double y, std::string s, double size = 12, int anchor = -1,
              Rgba color = kInk);

std::string shortNumber(double v);  // %g

// 1, 2 or 5 times a power of ten, giving about `target` steps over `span`.
double niceStep(double span, int target);

// Grid, tick labels, frame and axis labels of a panel; without
// `xTickLabels` the time ticks are left to a panel drawn under it.
void axes(PlotScene &s, const Frame &f, const std::string &xLabel, const std::string &yLabel,
          double yStep, bool xTickLabels = true);

// Vertical grid lines of the x ticks, labelled under the frame when `labels`.
void xGrid(PlotScene &s, const Frame &f, bool labels);

// Clips under 2 s read in milliseconds, longer ones in seconds: the factor
// from seconds to the axis's unit, and the axis label.
struct TimeUnit {
    double perSecond;
    std::string label;
};
TimeUnit timeUnitFor(double seconds);

// The title line of a plot of a file: its name; the path goes below it.
std::string fileTitle(const std::string &path);

// Rough width of a label, for keeping labels apart: the fonts used are
// about 0.62 em wide per character.
inline double labelWidth(const std::string &s, double size) {
    return 0.62 * size * static_cast<double>(s.size());
}

// The samples as a polyline; min and max per pixel column keep every peak
// visible however long the clip.
std::vector<double> envelopeTrace(const Frame &f, const std::vector<float> &v, double rate);

}  // namespace qvx_toolkit
