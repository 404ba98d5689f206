// A clip made from a sound, over the sound: the waveform with the transients
// marked where they fall, and under it, on the same time axis, what the clip
// asks for: the continuous events' intensity (solid) and sharpness (dashed)
// curves, each transient's intensity as a stem and its sharpness as a dot.
#pragma once

#include <string>
#include <vector>

#include "toolkit/clip/clip.h"
#include "toolkit/plot/plot_scene.h"

namespace qvx_toolkit {

// `soundPath` is the title (its name) and subtitle; `samples` the sound as
// analysed (one channel), `rate` its rate.
PlotScene audioClipPlot(const std::string &soundPath, const std::vector<float> &samples,
                        int rate, const Clip &clip);

}  // namespace qvx_toolkit
