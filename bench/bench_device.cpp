#include "bench_device.h"

#include <cmath>
#include <complex>
#include <memory>
#include "common/constants.h"

namespace qvxbench {

namespace {

using qvx_common::kPi;
constexpr double kBankRate = 24000.0;

// Drive amplitude (V) per unit of displacement amplitude of a steady sine at
// frequency f, from the linear part of the motor model the library inverts:
// coil current times resistance plus back-EMF, in the library's units.
double VoltsPerUnitDisplacement(const LmpPara &m, double f) {
    const double mass = m.mass / 1000.0;
    const double k = mass * 4.0 * kPi * kPi * m.F0 * m.F0;
    const double c = mass * m.dampF * 2.0 * kPi / 27.28753;
    const double w = 2.0 * kPi * f;
    const std::complex<double> force(k - mass * w * w, c * w);  // per unit displacement
    const double B = m.Bl * (1.0 - m.blK * m.blX0 * m.blX0);
    const std::complex<double> volts = (double(m.Re) / B) * force + std::complex<double>(0.0, B * w);
    return std::abs(volts) / 1000.0;
}

// Frequency of the geometric map at sharpness grid point j (0 .. 10).
double GridFrequency(int j, double lo, double hi) { return lo * std::pow(hi / lo, j / 10.0); }

// Displacement amplitude whose steady drive is margin x 0.95 x Umax.
float AmplitudeFor(const LmpPara &m, double f, double margin) {
    return static_cast<float>(margin * 0.95 * m.Umax / VoltsPerUnitDisplacement(m, f));
}

// Continuous events lose some level to the 500 Hz smoothing (short ones) and
// to curves below full intensity. A burst's window edges carry content above
// its frequency, which the inverse model amplifies: its peak drive is about
// twice the steady one, so a smaller displacement reaches the drive level
// while staying under X_limit.
constexpr double kContinuousMargin = 1.3;
constexpr double kTransientMargin = 0.65;

std::unique_ptr<DevPara> MakeProfile() {
    auto d = std::make_unique<DevPara>();
    *d = DevPara{};
    const LmpPara &motor = BenchMotor();
    d->transFreqLo = 120;
    d->transFreqHi = 220;
    d->contFreqLo = 150;
    d->contFreqHi = 190;
    d->flags = 0;  // frequency mode: bursts are stretched to the target frequency
    d->transSharpHi = 1.0f;
    d->transSharpLo = 0.0f;
    d->contSharpHi = 1.0f;
    d->contSharpLo = 0.0f;
    d->transIntsyGain = 1.0f;
    d->transIntsyExp = 0.2f;  // a mild compression of the intensity law
    d->contIntsyGain = 1.0f;
    d->contIntsyExp = 0.2f;
    d->WaveNum = QVX_BANK_SIZE;
    for (int j = 0; j < QVX_BANK_SIZE; ++j) {
        const float limit = AmplitudeFor(motor, GridFrequency(j, d->transFreqLo, d->transFreqHi), kTransientMargin);
        for (int c = 0; c < QVX_WAVE_CLASSES; ++c) d->limitTable[c][j] = limit;
        d->contGainTable[j] = AmplitudeFor(motor, GridFrequency(j, d->contFreqLo, d->contFreqHi), kContinuousMargin);
    }
    // Wave classes by event duration: 0 (default) two cycles, 1 (6 ms) one and
    // a half, 2 (4 ms) one, 3 (3 ms) three quarters; unit peak.
    const double cycles[QVX_WAVE_CLASSES] = {2.0, 1.5, 1.0, 0.75};
    for (int i = 0; i < QVX_BANK_SIZE; ++i) {
        const double f = 120.0 + 10.0 * i;
        d->awaveFreq[i] = static_cast<float>(f);
        for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
            const int len = static_cast<int>(std::lround(cycles[c] * kBankRate / f));
            d->awaveLen[c][i] = static_cast<float>(len);
            for (int n = 0; n < len; ++n) {
                const double window = 0.5 - 0.5 * std::cos(2.0 * kPi * n / len);
                d->awaveBank[c][i][n] =
                    static_cast<float>(window * std::sin(2.0 * kPi * f * n / kBankRate));
            }
        }
    }
    return d;
}

}  // namespace

const LmpPara &BenchMotor() {
    static const LmpPara motor = [] {
        LmpPara m{};
        m.mass = 1.2f;
        m.F0 = 170.0f;
        m.dampF = 560.0f;
        m.Re = 8.0f;
        m.X_limit = 3.0f;
        m.Bl = 1.2f;
        m.blX0 = 0.05f;
        m.blK = 0.6f;
        m.Umax = 2.0f;
        return m;
    }();
    return motor;
}

const DevPara &BenchProfile() {
    static const std::unique_ptr<DevPara> profile = MakeProfile();
    return *profile;
}

}  // namespace qvxbench
