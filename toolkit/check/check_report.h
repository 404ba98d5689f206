// The report of a batch: OUT/summary.json, every check's figures, and
// OUT/index.html, a page that works offline: a table clip x device sortable
// by any column, the worst warning in each cell, and per clip a picture of
// the requested intensity against the simulated acceleration on each device.
#pragma once

#include <string>
#include <vector>

#include "toolkit/check/check_batch.h"
#include "toolkit/clip/json_input.h"
#include "toolkit/output/output_files.h"

namespace qvx_toolkit {

json batchSummaryJson(const BatchResult &batch);
std::string batchReportHtml(const BatchResult &batch);

// Refuses, before any work, a report directory that cannot be made or
// whose files would replace an input.
void checkReportTarget(const std::string &directory, const std::vector<std::string> &inputs);

// Makes the directory if it is missing and adds both files to `outputs`,
// which the caller commits with its other outputs: all appear whole, or none.
void addCheckReport(StagedOutputs &outputs, const std::string &directory, const BatchResult &batch);

}  // namespace qvx_toolkit
