// The drive signal as text, one sample per row, for spreadsheets and scripts.
#pragma once

#include <string>
#include <vector>

namespace qvx_cli {

// "time_s,sample" then one row per sample.
void writeCsv(const std::string &path, const std::vector<float> &samples, int rate);

}  // namespace qvx_cli
