// A clip made from a sound, over the sound, and why it is as it is. On one
// time axis: the waveform with the transients marked; the detection
// function (how far the level rises over the gap before) with the rises a
// hit and a detected onset need; the smoothed level in dB with the gates of
// the sustained parts and the level the clip holds; and what the clip asks
// for: the continuous events' intensity (solid) and sharpness (dashed)
// curves, each transient's intensity as a stem and its sharpness as a dot.
#pragma once

#include <string>
#include <vector>

#include "toolkit/audio/audio_trace.h"
#include "toolkit/clip/clip.h"
#include "toolkit/plot/plot_scene.h"

namespace qvx_toolkit {

// `soundPath` is the title (its name) and subtitle; `samples` the sound as
// analysed (one channel), `rate` its rate; `trace` what the analysis saw
// (its panels are left out when it holds nothing).
PlotScene audioClipPlot(const std::string &soundPath, const std::vector<float> &samples,
                        int rate, const Clip &clip, const AudioTrace &trace = {});

}  // namespace qvx_toolkit
