#include "toolkit/plot/svg_writer.h"

#include <cstdio>

namespace qvx_toolkit {

namespace {

// Adding 0.5 rounds to the nearest level: 0.15 * 255 = 38.25 gives 38, 0.85 * 255 = 216.75 gives
// 217. Alpha is left out; paint() writes it as an attribute of its own.
std::string color(const Rgba &c) {
    char b[64];
    std::snprintf(b, sizeof b, "rgb(%d,%d,%d)", static_cast<int>(c.r * 255 + 0.5),
                  static_cast<int>(c.g * 255 + 0.5), static_cast<int>(c.b * 255 + 0.5));
    return b;
}

// Two decimals, a hundredth of a pixel: 12.3456 becomes 12.35.
std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

// Reads the source and appends to a new string, so the & of an inserted entity is not escaped
// again: "a<b & c" becomes "a&lt;b &amp; c". Bytes of multi-byte UTF-8 characters pass through
// unchanged.
std::string escape(const std::string &s) {
    std::string out;
    for (char ch : s) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += ch;
        }
    }
    return out;
}

// Starts with a space so that attributes can be joined directly. A clear colour must be written as
// "none", because SVG fills a shape black when the fill is missing. Opacity appears only below 1:
// 0.6 gives stroke-opacity="0.60".
std::string paint(const char *attr, const Rgba &c) {
    if (c.a <= 0) return std::string(" ") + attr + "=\"none\"";
    std::string s = std::string(" ") + attr + "=\"" + color(c) + "\"";
    if (c.a < 1) s += std::string(" ") + attr + "-opacity=\"" + num(c.a) + "\"";
    return s;
}

}  // namespace

std::string sceneToSvg(const PlotScene &scene) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The viewBox equals the page size, so one scene unit is one pixel at the natural size.
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(scene.width) +
           "\" height=\"" + num(scene.height) + "\" viewBox=\"0 0 " + num(scene.width) + " " +
           num(scene.height) + "\" font-family=\"sans-serif\">\n";
    for (const auto &it : scene.items) {
        switch (it.kind) {
            case PlotItem::Rect:
                out += "<rect x=\"" + num(it.xy[0]) + "\" y=\"" + num(it.xy[1]) + "\" width=\"" +
                       num(it.xy[2]) + "\" height=\"" + num(it.xy[3]) + "\"" +
                       paint("fill", it.fill) + paint("stroke", it.stroke) + "/>\n";
                break;
            case PlotItem::Polyline: {
                // Fewer than two points make no line; the PNG writer skips them too.
                if (it.xy.size() < 4) break;
                out += "<polyline fill=\"none\"" + paint("stroke", it.stroke) + " stroke-width=\"" +
                       num(it.width) + "\"";
                if (it.dashed) out += " stroke-dasharray=\"6,4\"";
                out += " points=\"";
                // The bound reads whole pairs only, so an odd coordinate at the end is dropped.
                for (std::size_t i = 0; i + 1 < it.xy.size(); i += 2) {
                    out += num(it.xy[i]) + "," + num(it.xy[i + 1]) + " ";
                }
                out += "\"/>\n";
                break;
            }
            case PlotItem::Text: {
                const char *anchor = it.anchor < 0 ? "start" : it.anchor == 0 ? "middle" : "end";
                out += "<text x=\"" + num(it.xy[0]) + "\" y=\"" + num(it.xy[1]) +
                       "\" font-size=\"" + num(it.fontSize) + "\" text-anchor=\"" + anchor + "\"" +
                       paint("fill", it.fill) + ">" + escape(it.text) + "</text>\n";
                break;
            }
        }
    }
    out += "</svg>\n";
    return out;
}

}  // namespace qvx_toolkit
