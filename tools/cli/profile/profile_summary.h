// Readable summaries of a device profile and a motor record.
#pragma once

#include <string>

#include "profile/profile_io.h"

namespace qvx_cli {

std::string profileSummary(const DevPara &p);
std::string motorSummary(const LmpPara &m);

}  // namespace qvx_cli
