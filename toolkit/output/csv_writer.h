// The drive signal as text, one sample per row, for spreadsheets and scripts.
#pragma once

#include <vector>

#include "output/output_sink.h"

namespace qvx_toolkit {

// "time_s,sample" then one row per sample.
void writeCsv(OutputSink &sink, const std::vector<float> &samples, int rate);

}  // namespace qvx_toolkit
