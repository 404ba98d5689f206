// Plots as a list of drawing items, written either as SVG by hand or as PNG
// through cairo, so both formats show the same picture; and the few drawing
// primitives every plot is made of.
#pragma once

#include <limits>
#include <string>
#include <utility>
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

// What the user asks of a plot: its size and the stretch of time it shows.
struct PlotView {
    double width = 0, height = 0;                              // pixels; 0: the plot's own size
    double fromMs = std::numeric_limits<double>::quiet_NaN();  // not a number: the start
    double toMs = std::numeric_limits<double>::quiet_NaN();    // not a number: the end
};

// The time shown, in ms, of a plot whose data lasts `endMs`: the view's
// range within 0 to `endMs`, the whole when the view gives none.
std::pair<double, double> shownRangeMs(const PlotView &view, double endMs);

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

// A nice step for the ticks of `span` over `pixels`: as many as fit with
// their labels at least `spacing` pixels apart, at most about `target`.
double tickStep(double span, double pixels, int target = 5, double spacing = 20);

// Grid, tick labels, frame and axis labels of a panel; without
// `xTickLabels` the time ticks are left to a panel drawn under it.
// `tickSuffix` follows every y tick label (" %").
void axes(PlotScene &s, const Frame &f, const std::string &xLabel, const std::string &yLabel,
          double yStep, bool xTickLabels = true, const std::string &tickSuffix = "");

// Text on a white box a little larger than it, so that no line, grid or
// trace drawn before it crosses it.
void label(PlotScene &s, double x, double y, const std::string &t, double size, int anchor,
           Rgba color = kInk);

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

// Text broken at spaces into lines no wider than `maxWidth`, from baseline
// `y` down by `lineHeight`; returns the baseline after the last line.
double wrappedText(PlotScene &s, double x, double y, const std::string &t, double size,
                   double maxWidth, double lineHeight, Rgba color = kInk);

// Legend keys set left to right from (x, y), starting a new row where the
// next key would pass `right`; `key` draws one key's mark at (x, y).
struct LegendFlow {
    double left, right, x, y;
    double rowHeight = 16;
    // Room for a key of `width` pixels: its x, on this row or the next.
    double place(double width);
};

// The samples within the frame's x range as a polyline (sample i lies at
// i / rate in the frame's x unit); min and max per pixel column keep every
// peak visible however long the clip.
std::vector<double> envelopeTrace(const Frame &f, const std::vector<float> &v, double rate);

}  // namespace qvx_toolkit
