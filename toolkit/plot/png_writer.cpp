#include "toolkit/plot/png_writer.h"

#include <cmath>

#ifdef QVX_TOOLKIT_HAVE_CAIRO
#include <cairo.h>
#endif

namespace qvx_toolkit {

#ifdef QVX_TOOLKIT_HAVE_CAIRO

bool pngSupported() { return true; }

namespace {

// Cairo calls this for each piece of the PNG; `closure` is the sink handed over with the callback.
// A failed write is reported back to cairo, which then stops.
cairo_status_t toSink(void *closure, const unsigned char *data, unsigned int length) {
    return static_cast<OutputSink *>(closure)->tryWrite(data, length) ? CAIRO_STATUS_SUCCESS
                                                                      : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

void writeScenePng(const PlotScene &scene, OutputSink &sink) {
    // Fractional sizes round up, so 1000.5 becomes 1001 pixels and no edge is cut off. The surface
    // starts out black and stores no alpha, so a scene has to bring its own background rectangle.
    cairo_surface_t *surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::ceil(scene.width)),
                                   static_cast<int>(std::ceil(scene.height)));
    cairo_t *cr = cairo_create(surface);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    auto source = [cr](const Rgba &c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); };
    for (const auto &it : scene.items) {
        switch (it.kind) {
            case PlotItem::Rect:
                cairo_rectangle(cr, it.xy[0], it.xy[1], it.xy[2], it.xy[3]);
                if (it.fill.a > 0) {
                    source(it.fill);
                    cairo_fill_preserve(cr);
                }
                if (it.stroke.a > 0) {
                    source(it.stroke);
                    // Always 1, whatever the item's width says: the SVG writer gives rectangles no
                    // stroke width either, and 1 is SVG's default.
                    cairo_set_line_width(cr, 1.0);
                    cairo_stroke_preserve(cr);
                }
                // The preserve calls keep the path; left there, it would be painted again with the
                // next shape.
                cairo_new_path(cr);
                break;
            case PlotItem::Polyline: {
                if (it.xy.size() < 4) break;
                cairo_move_to(cr, it.xy[0], it.xy[1]);
                for (std::size_t i = 2; i + 1 < it.xy.size(); i += 2)
                    cairo_line_to(cr, it.xy[i], it.xy[i + 1]);
                const double dash[] = {6.0, 4.0};
                // A count of 0 turns dashing off. The reset after the stroke keeps later rectangle
                // outlines solid.
                cairo_set_dash(cr, dash, it.dashed ? 2 : 0, 0);
                cairo_set_line_width(cr, it.width);
                source(it.stroke);
                cairo_stroke(cr);
                cairo_set_dash(cr, nullptr, 0, 0);
                break;
            }
            case PlotItem::Text: {
                cairo_set_font_size(cr, it.fontSize);
                cairo_text_extents_t ext;
                cairo_text_extents(cr, it.text.c_str(), &ext);
                double x = it.xy[0];
                // Cairo draws from the left end, so the anchor becomes a shift by the measured
                // advance: 60 pixels wide at x 100 starts at 70 for middle, 40 for end.
                if (it.anchor == 0) x -= ext.x_advance / 2;
                if (it.anchor > 0) x -= ext.x_advance;
                cairo_move_to(cr, x, it.xy[1]);
                source(it.fill);
                cairo_show_text(cr, it.text.c_str());
                cairo_new_path(cr);
                break;
            }
        }
    }
    cairo_destroy(cr);
    cairo_status_t status = cairo_surface_write_to_png_stream(surface, toSink, &sink);
    cairo_surface_destroy(surface);
    // The sink's own failure comes first, since cairo's status would only say that a write failed.
    // The surface is already released, so neither throw leaks it.
    if (sink.failed()) throw sink.failure();
    if (status != CAIRO_STATUS_SUCCESS) throw OutputFailure(cairo_status_to_string(status));
}

#else

bool pngSupported() { return false; }

void writeScenePng(const PlotScene &, OutputSink &) {
    throw OutputFailure("this build writes no PNG (built without cairo); use .svg");
}

#endif

}  // namespace qvx_toolkit
