// Motors, profiles and closed-form physics for the simulator's tests. The
// closed forms come from the motor record's definition (grams, Hz, ohm,
// N/A and the record's damping law), not from the simulator's code.
#ifndef QVX_TESTS_SIM_SIM_FIXTURES_H
#define QVX_TESTS_SIM_SIM_FIXTURES_H

#include <quorvantelix.h>

#include <complex>
#include <memory>
#include <vector>
#include "common/constants.h"

namespace qvxsimtest {

using qvx_common::kPi;
constexpr double kG = 9.80665;

// A phone LRA near 170 Hz with a Q near 7 under voltage drive. The linear
// one has a constant force factor; the other keeps the record's quadratic
// force-factor law (2 % weaker at 0.45 mm).
LmpPara LinearMotor();
LmpPara NonlinearMotor();

// The record's physical constants in SI, from its definition.
struct Physics {
    double m, k, c, bl, re;  // kg, N/m, N s/m, N/A, ohm
    double coilDamping() const {
        return c + bl * bl / re;
    }  // N s/m with the coil shorted by the drive
};
Physics PhysicsOf(const LmpPara &motor);

// Steady-state displacement (m) per volt of a sine drive at f Hz, for a
// constant force factor: (Bl / Re) / (k - m w^2 + j w (c + Bl^2 / Re)).
// Its argument is minus the phase by which the displacement lags the drive.
std::complex<double> DisplacementPerVolt(const Physics &p, double f);

// Least-squares fit x[n] = a sin(w n / rate) + b cos(w n / rate) over
// samples [from, to): the phasor a + j b (amplitude and phase lead).
std::complex<double> FitSine(const std::vector<float> &x, double rate, double f, size_t from,
                             size_t to);

// Pearson correlation of two equally long signals.
double Correlation(const std::vector<double> &a, const std::vector<double> &b);

// A device profile whose transients all play one stored wave at
// `transientHz` (a Hann-windowed 3-cycle sine, 0.3 mm peak, limit 1) and
// whose continuous events play `continuousHz` at 0.3 mm for full intensity.
std::unique_ptr<DevPara> SingleToneProfile(int transientHz, int continuousHz);
constexpr double kToneMm = 0.3;
constexpr int kToneCycles = 3;

}  // namespace qvxsimtest

#endif
