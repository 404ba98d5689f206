#include "bringup/bank_waves.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "sim/model/forward_simulation.h"
#include "common/constants.h"

namespace qvx_bringup {

namespace {

using qvx_common::kPi;

}  // namespace

int waveLength(double frequencyHz, int waveClass) {
    // Class 0 counts 2 burst cycles plus 1 brake cycle, so at 150 Hz it lasts 3 / 150 s, or 20 ms
    // of samples.
    return static_cast<int>(
        std::lround((kBurstCycles[waveClass] + kBrakeCycles) / frequencyHz * kBankRate));
}

std::vector<float> bankFrequencies(int entries, double fromHz, double toHz) {
    std::vector<float> f(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        const double share = entries > 1 ? static_cast<double>(i) / (entries - 1) : 0.0;
        // Equal steps of the exponent give equal ratios: three entries from 100 to 400 Hz become
        // 100, 200 and 400.
        f[static_cast<std::size_t>(i)] =
            static_cast<float>(std::lround(fromHz * std::pow(toHz / fromHz, share)));
        // Tested after rounding, so a falling span is refused here as well as one that is too
        // narrow.
        if (i > 0 && !(f[static_cast<std::size_t>(i)] > f[static_cast<std::size_t>(i) - 1])) {
            throw std::invalid_argument("bank span " + std::to_string(std::lround(fromHz)) +
                                        " to " + std::to_string(std::lround(toHz)) +
                                        " Hz: too narrow for " + std::to_string(entries) +
                                        " entries of whole, rising frequencies");
        }
    }
    return f;
}

std::vector<float> clickWave(const LmpPara &motor, double frequencyHz, int waveClass) {
    const int n = waveLength(frequencyHz, waveClass);
    const double burstS = kBurstCycles[waveClass] / frequencyHz;
    std::vector<double> volts(static_cast<std::size_t>(n), 0.0);
    for (int s = 0; s < n; ++s) {
        const double t = s / kBankRate;
        // Later samples keep their initial 0 V, which leaves the ring that the brake shapes.
        if (t >= burstS) break;
        const double envelope = std::sin(kPi * t / burstS);
        volts[static_cast<std::size_t>(s)] =
            motor.Umax * envelope * envelope * std::sin(2.0 * kPi * frequencyHz * t);
    }
    qvx_sim::SimulationOptions options;
    options.settle = false;
    const qvx_sim::Trace trace =
        qvx_sim::simulateVolts(volts, kBankRate, qvx_sim::modelOf(motor), options);

    std::vector<double> x(trace.displacementMm.begin(), trace.displacementMm.end());
    const double brakeFrom = burstS * kBankRate, brakeTo = n - 1.0;
    for (int s = 0; s < n; ++s) {
        if (s <= brakeFrom) continue;
        const double c = std::cos(kPi / 2 * (s - brakeFrom) / (brakeTo - brakeFrom));
        // The last sample is set to exactly 0 because the cosine of a rounded pi / 2 is not quite
        // zero.
        x[static_cast<std::size_t>(s)] *= s >= brakeTo ? 0.0 : c * c;
    }
    // Measured after the brake, so it is the finished wave that peaks at 1.
    double peak = 0;
    for (double d : x) peak = std::max(peak, std::fabs(d));
    std::vector<float> wave(x.size());
    for (std::size_t s = 0; s < x.size(); ++s) wave[s] = static_cast<float>(x[s] / peak);
    return wave;
}

}  // namespace qvx_bringup
