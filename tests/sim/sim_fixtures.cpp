#include "tests/sim/sim_fixtures.h"

#include <cmath>

namespace qvxsimtest {

LmpPara LinearMotor() {
    LmpPara m{};
    m.mass = 1.2f;
    m.F0 = 170.0f;
    m.dampF = 500.0f;
    m.Re = 12.0f;
    m.X_limit = 1.5f;
    m.Bl = 0.7f;
    m.Umax = 1.5f;
    return m;
}

LmpPara NonlinearMotor() {
    LmpPara m = LinearMotor();
    m.blX0 = 0.05f;
    m.blK = 0.2f;
    return m;
}

Physics PhysicsOf(const LmpPara &motor) {
    Physics p;
    p.m = motor.mass / 1000.0;
    // The record holds no stiffness, so it follows from mass and resonance: 1.2 g at 170 Hz gives
    // 0.0012 * (2 pi * 170)^2, about 1369 N/m.
    p.k = p.m * std::pow(2.0 * kPi * motor.F0, 2);
    p.c = p.m * motor.dampF * 2.0 * kPi / 27.28753;
    p.bl = motor.Bl;
    p.re = motor.Re;
    return p;
}

std::complex<double> DisplacementPerVolt(const Physics &p, double f) {
    const double w = 2.0 * kPi * f;
    return (p.bl / p.re) / std::complex<double>(p.k - p.m * w * w, w * p.coilDamping());
}

std::complex<double> FitSine(const std::vector<float> &x, double rate, double f, size_t from,
                             size_t to) {
    double ss = 0, sc = 0, cc = 0, xs = 0, xc = 0;
    for (size_t n = from; n < to; ++n) {
        const double s = std::sin(2.0 * kPi * f * n / rate), c = std::cos(2.0 * kPi * f * n / rate);
        ss += s * s;
        sc += s * c;
        cc += c * c;
        xs += x[n] * s;
        xc += x[n] * c;
    }
    // Keeping the cross term sc lets the range hold a fraction of a period. The determinant is 0
    // for an empty range or f = 0, where no fit exists.
    const double det = ss * cc - sc * sc;
    return {(xs * cc - xc * sc) / det, (xc * ss - xs * sc) / det};
}

double Correlation(const std::vector<double> &a, const std::vector<double> &b) {
    double ma = 0, mb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= a.size();
    mb /= b.size();
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    // Removing the means and dividing by both spreads makes the result independent of gain and
    // offset. A constant signal has no spread and gives NaN; b must be at least as long as a.
    return ab / std::sqrt(aa * bb);
}

std::unique_ptr<DevPara> SingleToneProfile(int transientHz, int continuousHz) {
    auto d = std::make_unique<DevPara>();
    *d = DevPara{};
    d->transFreqLo = d->transFreqHi = transientHz;
    d->contFreqLo = d->contFreqHi = continuousHz;
    d->transSharpHi = d->contSharpHi = 1.0f;
    d->transIntsyGain = d->contIntsyGain = 1.0f;
    d->WaveNum = 2;
    d->awaveFreq[0] = static_cast<float>(transientHz);
    d->awaveFreq[1] = static_cast<float>(transientHz + 40);
    // Stored waves are sampled at 24000 Hz, so three cycles at 150 Hz take 480 samples.
    const int len = static_cast<int>(std::lround(kToneCycles * 24000.0 / transientHz));
    for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
        for (int j = 0; j < QVX_BANK_SIZE; ++j) d->limitTable[c][j] = 1.0f;
        for (int i = 0; i < 2; ++i) {
            d->awaveLen[c][i] = static_cast<float>(len);
            for (int n = 0; n < len; ++n) {
                const double window = 0.5 - 0.5 * std::cos(2.0 * kPi * n / len);
                d->awaveBank[c][i][n] = static_cast<float>(
                    kToneMm * window * std::sin(2.0 * kPi * transientHz * n / 24000.0));
            }
        }
    }
    for (int j = 0; j < QVX_BANK_SIZE; ++j) d->contGainTable[j] = static_cast<float>(kToneMm);
    return d;
}

}  // namespace qvxsimtest
