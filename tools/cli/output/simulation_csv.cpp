/*
 * Writes the simulator's results as comma-separated text: one table over time for a trace, one
 * over frequency for a map. Both open the file through openOutputFile, format each row in a fixed
 * buffer and end in finish, which reports any write that failed on the way.
 */
#include "output/simulation_csv.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "common/input_error.h"
#include "output/output_files.h"

namespace qvx_cli {

namespace {

// Flushing here matters because the stream's destructor would swallow the error.
void finish(std::ofstream &out, const std::string &path) {
    if (!out.flush()) throw InputError(path + ": cannot write: " + std::strerror(errno));
}

}  // namespace

void writeSimulationCsv(const std::string &path, const std::vector<float> &samples,
                        const qvx_sim::Trace &trace) {
    auto out = openOutputFile(path, std::ios::out);
    out << "time_s,sample,voltage_V,current_A,force_N,displacement_mm,velocity_m_per_s,"
           "acceleration_m_per_s2,device_acceleration_g,power_W\n";
    char line[256];
    // The trace sets the row count. Where it runs longer than the drive signal, the sample column
    // is 0; samples beyond its end are not written. The trace's columns must all be at least as
    // long as trace.size().
    for (std::size_t i = 0; i < trace.size(); ++i) {
        // %.9g keeps every float exact.
        std::snprintf(line, sizeof line, "%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g\n",
                      static_cast<double>(i) / trace.rate,
                      i < samples.size() ? static_cast<double>(samples[i]) : 0.0,
                      double{trace.voltageV[i]}, double{trace.currentA[i]}, double{trace.forceN[i]},
                      double{trace.displacementMm[i]}, double{trace.velocityMPerS[i]},
                      double{trace.accelerationMPerS2[i]}, double{trace.deviceAccelerationG[i]},
                      double{trace.powerW[i]});
        out << line;
    }
    finish(out, path);
}

void writeFrequencyMapCsv(const std::string &path,
                          const std::vector<qvx_sim::FrequencyMapPoint> &map) {
    auto out = openOutputFile(path, std::ios::out);
    out << "frequency_hz,sharpness_percent,max_output_acceleration_g,motor_at_umax_g\n";
    // Three numbers of at most 16 characters and one integer fit with room to spare.
    char line[128];
    for (const qvx_sim::FrequencyMapPoint &p : map) {
        std::snprintf(line, sizeof line, "%.9g,%d,%.9g,%.9g\n", p.frequencyHz, p.sharpnessPercent,
                      p.maxOutputAccelerationG, p.motorAtUmaxG);
        out << line;
    }
    finish(out, path);
}

}  // namespace qvx_cli
