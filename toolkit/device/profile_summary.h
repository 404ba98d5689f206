// Readable summaries of a device profile and a motor record.
#pragma once

#include <string>

#include "toolkit/device/profile_io.h"

namespace qvx_toolkit {

std::string profileSummary(const DevPara &p);
std::string motorSummary(const LmpPara &m);

}  // namespace qvx_toolkit
