/*
 * Writes the drive signal as text rows, taking each time from the sample's index and the rate, so
 * rounding does not build up: sample 4 at rate 8000 gives 0.0005.
 */
#include "output/csv_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "common/input_error.h"
#include "output/output_files.h"

namespace qvx_cli {

void writeCsv(const std::string &path, const std::vector<float> &samples, int rate) {
    auto out = openOutputFile(path, std::ios::out);
    out << "time_s,sample\n";
    char line[64];
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // %.9g keeps every float exact.
        std::snprintf(line, sizeof line, "%.9g,%.9g\n", static_cast<double>(i) / rate,
                      static_cast<double>(samples[i]));
        out << line;
    }
    // A failed row leaves the stream in a failed state, so this one check covers them all.
    if (!out.flush()) throw FileError(path + ": cannot write: " + std::strerror(errno), errno);
}

}  // namespace qvx_cli
