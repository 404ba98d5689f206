// A composition written on one line, for the command line and scripts:
//   "CLICK 1.0; delay 50; QUICK_RISE 0.5; LOW_TICK"
// Items are separated by ';' (or ',', which needs no quoting in lists). A primitive's name (any case) is followed by
// its scale (default 1); "delay N" adds N ms of silence before the next
// primitive. Refusals name the item ("item 2") and what is wrong with it.
#pragma once

#include <string>
#include <vector>

#include "android/core/outcome.h"
#include "android/hal/vibrator_types.h"

namespace qvx_android {

Outcome<std::vector<CompositeEffect>> parseComposition(const std::string &text);

// The same text back: "CLICK 1; delay 50; QUICK_RISE 0.5".
std::string compositionText(const std::vector<CompositeEffect> &composite);

}  // namespace qvx_android
