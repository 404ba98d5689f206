// A check as JSON: every figure with its unit in its key, times in ms, null
// for a figure without a finite value.
#pragma once

#include "toolkit/check/clip_check.h"
#include "toolkit/clip/json_input.h"

namespace qvx_toolkit {

json warningJson(const Warning &w);
json clipCheckJson(const ClipCheck &c);

}  // namespace qvx_toolkit
