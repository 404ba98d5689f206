// The bring-up report as people read it and as a JSON file keeps it.
#pragma once

#include <string>

#include "bringup/bringup_report.h"
#include "toolkit/clip/json_input.h"

namespace qvx_toolkit {

std::string bringUpReportText(const qvx_bringup::BringUpReport &r);
json bringUpReportToJson(const qvx_bringup::BringUpReport &r);

}  // namespace qvx_toolkit
