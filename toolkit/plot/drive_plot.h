// The drive signal of one render as a designer reads it: the file's name as
// the title, the samples with the +-0.95 levels the renderer normalises to,
// under them each event's requested intensity and sharpness on an axis of
// their own (0-100 %), and a labelled strip of the events, with the events
// that were not rendered and the point where the walk ended in red, and the
// events a shorter --duration dropped in grey past the clip's end.
#pragma once

#include <string>
#include <vector>

#include "toolkit/clip/clip.h"
#include "toolkit/plot/event_strip.h"
#include "toolkit/plot/plot_scene.h"
#include "toolkit/session/render.h"

namespace qvx_toolkit {

// `path` is the clip's file: its name is the title, the path the subtitle.
// `dropped`: the events a shorter --duration left out (ImportReport's).
PlotScene driveSignalPlot(const std::string &path, const Clip &clip, const RenderResult &result,
                          const std::vector<ClipEvent> &dropped = {}, const PlotView &view = {});

}  // namespace qvx_toolkit
