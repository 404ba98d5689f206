#include "toolkit/output/simulation_csv.h"

#include <cstdio>

namespace qvx_toolkit {

void writeSimulationCsv(OutputSink &sink, const std::vector<float> &samples,
                        const qvx_sim::Trace &trace, Progress *progress) {
    ChunkedText out(sink);
    out.append(
        "time_s,sample,voltage_V,current_A,force_N,displacement_mm,velocity_m_per_s,"
        "acceleration_m_per_s2,device_acceleration_g,power_W\n");
    // A %.9g field takes at most 16 characters, so ten with their separators need 170 plus the
    // terminating null; a further column must still fit.
    char line[256];
    // The trace sets the row count, so samples beyond its end are not written. Every trace column
    // is indexed unchecked and must hold trace.size() values.
    for (std::size_t i = 0; i < trace.size(); ++i) {
        // %.9g keeps every float exact.
        std::snprintf(line, sizeof line, "%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g\n",
                      static_cast<double>(i) / trace.rate,
                      i < samples.size() ? static_cast<double>(samples[i]) : 0.0,
                      double{trace.voltageV[i]}, double{trace.currentA[i]}, double{trace.forceN[i]},
                      double{trace.displacementMm[i]}, double{trace.velocityMPerS[i]},
                      double{trace.accelerationMPerS2[i]}, double{trace.deviceAccelerationG[i]},
                      double{trace.powerW[i]});
        out.append(line);
        // Reports at rows 0, 4096, 8192 and so on, sparing most rows the call.
        if (progress && i % 4096 == 0) progress->update(i, trace.size());
    }
    out.finish();
}

void writeFrequencyMapCsv(OutputSink &sink, const std::vector<qvx_sim::FrequencyMapPoint> &map) {
    ChunkedText out(sink);
    out.append("frequency_hz,sharpness_percent,max_output_acceleration_g,motor_at_umax_g\n");
    char line[128];
    for (const qvx_sim::FrequencyMapPoint &p : map) {
        std::snprintf(line, sizeof line, "%.9g,%d,%.9g,%.9g\n", p.frequencyHz, p.sharpnessPercent,
                      p.maxOutputAccelerationG, p.motorAtUmaxG);
        out.append(line);
    }
    out.finish();
}

}  // namespace qvx_toolkit
