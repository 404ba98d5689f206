// What the clip commands print about a conversion: its warnings always,
// its notes under --explain.
#pragma once

#include "common/clip.h"

namespace qvx_cli {

void printWarnings(const ImportReport &report);
void printExplain(const ImportReport &report, const Clip &clip);

}  // namespace qvx_cli
