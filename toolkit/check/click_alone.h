// A click's own figures when it plays alone on the device. Within a clip, a
// click's contribution is what removing it changes over its 40 ms span, and
// where other events play in that span the library scales them with it: its
// contribution then holds what it did to them. Alone it is only itself.
#pragma once

#include "toolkit/clip/clip.h"
#include "toolkit/device/device_files.h"
#include "sim/metrics/response_figures.h"
#include "sim/model/forward_simulation.h"

namespace qvx_toolkit {

// The figures of transient `click` of `clip` played from rest as the only
// event, at the clip's rate, with its ringing; a peak duration that is not a
// number when the library does not play it alone.
qvx_sim::ResponseFigures clickAloneFigures(const Clip &clip, const ClipEvent &click, const Device &device,
                                           const qvx_sim::SimulationOptions &options);

}  // namespace qvx_toolkit
