#include "toolkit/output/csv_writer.h"

#include <cstdio>
#include <string>

namespace qvx_toolkit {

void writeCsv(OutputSink &sink, const std::vector<float> &samples, int rate, Progress *progress) {
    ChunkedText out(sink);
    out.append("time_s,sample\n");
    char line[64];
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // %.9g keeps every float exact.
        std::snprintf(line, sizeof line, "%.9g,%.9g\n", static_cast<double>(i) / rate,
                      static_cast<double>(samples[i]));
        out.append(line);
        if (progress && i % 4096 == 0) progress->update(i, samples.size());
    }
    // ChunkedText does not write on destruction; without this call the last rows would be lost.
    out.finish();
}

}  // namespace qvx_toolkit
