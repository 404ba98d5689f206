// The drive signal as text, one sample per row, for spreadsheets and scripts.
#pragma once

#include <vector>

#include "toolkit/output/output_sink.h"
#include "toolkit/output/progress.h"

namespace qvx_toolkit {

// "time_s,sample" then one row per sample; `progress`, when given, follows the rows.
void writeCsv(OutputSink &sink, const std::vector<float> &samples, int rate,
              Progress *progress = nullptr);

}  // namespace qvx_toolkit
