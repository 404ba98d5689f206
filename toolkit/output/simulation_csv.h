// The simulated trace and the frequency map as text for spreadsheets and
// scripts, every column's unit in its name.
#pragma once

#include <string>
#include <vector>

#include "toolkit/output/output_sink.h"
#include "toolkit/output/progress.h"
#include "sim/lab/frequency_map.h"
#include "sim/model/forward_simulation.h"

namespace qvx_toolkit {

// The drive's "time_s,sample" columns followed by the simulated ones, one
// row per trace sample; rows past the drive (the settling ring-down) have
// sample 0. `progress`, when given, follows the rows.
void writeSimulationCsv(OutputSink &sink, const std::vector<float> &samples,
                        const qvx_sim::Trace &trace, Progress *progress = nullptr);

void writeFrequencyMapCsv(OutputSink &sink, const std::vector<qvx_sim::FrequencyMapPoint> &map);

}  // namespace qvx_toolkit
