// What the curves of one kind give at an instant, as the renderer reads them.
#pragma once

#include <optional>
#include <vector>

#include "clip/clip_record.h"

namespace qvx_clip {

// The value (percent) at `ms` on the clip's axis: the last curve whose open
// span holds it decides, interpolated linearly between its points; none when
// no curve holds it.
std::optional<double> curveValueAt(const std::vector<Curve> &curves, double ms);

}  // namespace qvx_clip
