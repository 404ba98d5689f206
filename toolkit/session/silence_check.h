// A clip that renders nothing but zeros plays nothing: an all-zero envelope,
// every intensity 0, or the fixed-wave path. It is rendered all the same,
// and said.
#pragma once

#include <string>

#include "toolkit/clip/clip.h"
#include "toolkit/session/render.h"

namespace qvx_toolkit {

// "PATH: renders silence: ..." with the reason when every sample of the
// render is 0; empty otherwise.
std::string silenceWarning(const std::string &path, const Clip &clip, const RenderResult &r);

}  // namespace qvx_toolkit
