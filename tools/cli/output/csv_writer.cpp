#include "output/csv_writer.h"

#include <cstdio>
#include <string>

namespace qvx_cli {

void writeCsv(OutputSink &sink, const std::vector<float> &samples, int rate) {
    std::string chunk = "time_s,sample\n";
    char line[64];
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // %.9g keeps every float exact.
        std::snprintf(line, sizeof line, "%.9g,%.9g\n", static_cast<double>(i) / rate,
                      static_cast<double>(samples[i]));
        chunk += line;
        if (chunk.size() >= 1 << 16) {
            sink.write(chunk);
            chunk.clear();
        }
    }
    sink.write(chunk);
}

}  // namespace qvx_cli
