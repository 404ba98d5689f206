#include "bringup/profile_laws.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "bringup/bank_waves.h"
#include "bringup/drive_level.h"
#include "bringup/felt_strength.h"
#include "src/internal.h"
#include "common/constants.h"

namespace qvx_bringup {

namespace {

using qvx_common::kPi;
// Sharpness percents the equal law measures and fits at: every grid node
// and the midpoint between each two.
constexpr int kLawStepPercent = 5;
constexpr int kLawPoints = 100 / kLawStepPercent + 1;
// Measure, fit, measure again: the second fit takes out what the first
// left of the grid's interpolation.
constexpr int kLawRounds = 3;

double quarterCosine(double x) { return 1.0 - std::cos(kPi / 2.0 * x); }

// The largest error in dB of the continuous amplitude under gain and
// exponent complement k against intensity^power, from 10 % to 100 %.
double worstDbError(double power, double gain, double k) {
    double worst = 0.0;
    for (int percent = 10; percent <= 100; ++percent) {
        const double i = percent / 100.0;
        const double shape = quarterCosine(gain * std::pow(i, k)) / quarterCosine(gain);
        worst = std::max(worst, std::fabs(20.0 * std::log10(shape / std::pow(i, power))));
    }
    return worst;
}

float bestExponent(double power, double gain) {
    double bestK = 1.0, bestError = INFINITY;
    for (int step = 300; step <= 2000; ++step) {
        const double k = step / 1000.0;
        const double error = worstDbError(power, gain, k);
        if (error < bestError) {
            bestError = error;
            bestK = k;
        }
    }
    return static_cast<float>(1.0 - bestK);
}

// The square law's continuous gain: the quarter cosine is nearly a square
// near its foot, so at half its argument the law's own error falls from
// 0.68 dB (gain 1) to 0.16 dB; the gain tables take up the factor
// 1 / (1 - cos(pi/4)), about 3.4, at no cost in output.
constexpr float kSquareContinuousGain = 0.5f;

// One table the equal law turns down: which events read it and where.
struct LawTable {
    float *values;        // QVX_BANK_SIZE grid values, or one per bank entry
    bool continuous;
    int waveClass;        // the transient class whose events read it
    bool perEntry;        // bank mode's limit row
};

struct Measured {
    std::array<double, kLawPoints> sensationDb{}, thresholdDb{}, peakG{}, tableValue{};
};

Measured measure(const DevPara &p, const LmpPara &motor, const LawTable &t) {
    Measured m;
    for (int k = 0; k < kLawPoints; ++k) {
        const int percent = k * kLawStepPercent;
        const qvx_clip::ClipEvent event{0, t.continuous ? qvx_clip::kTypeContinuous : qvx_clip::kTypeTransient,
                                      t.continuous ? kFeltContinuousMs : kClassDurationMs[t.waveClass],
                                      100, percent};
        const FeltReading r = feltStrength(p, motor, event);
        const auto i = static_cast<std::size_t>(k);
        m.sensationDb[i] = r.sensationLevelDb;
        m.thresholdDb[i] = detectionThresholdDb(r.frequencyHz);
        m.peakG[i] = r.peakG;
        m.tableValue[i] = t.continuous ? realIS.contGain : realIS.limit;
    }
    return m;
}

// The grid whose linear interpolation is nearest `needed` at the measured
// percents, in relative terms (weighted least squares over the hat
// functions of the 11 nodes: a tridiagonal system).
std::array<double, QVX_BANK_SIZE> fitGrid(const std::array<double, kLawPoints> &needed) {
    constexpr int n = QVX_BANK_SIZE;
    std::array<double, n> diag{}, upper{}, rhs{};
    for (int k = 0; k < kLawPoints; ++k) {
        const double s = k * kLawStepPercent / 100.0 * (n - 1);
        const int j = std::min(static_cast<int>(s), n - 2);
        const double t = s - j, w = 1.0 / (needed[static_cast<std::size_t>(k)] *
                                           needed[static_cast<std::size_t>(k)]);
        const auto a = static_cast<std::size_t>(j), b = a + 1;
        diag[a] += w * (1 - t) * (1 - t);
        diag[b] += w * t * t;
        upper[a] += w * (1 - t) * t;
        rhs[a] += w * (1 - t) * needed[static_cast<std::size_t>(k)];
        rhs[b] += w * t * needed[static_cast<std::size_t>(k)];
    }
    // Thomas algorithm: the system is symmetric and diagonally dominant.
    for (std::size_t i = 1; i < n; ++i) {
        const double f = upper[i - 1] / diag[i - 1];
        diag[i] -= f * upper[i - 1];
        rhs[i] -= f * rhs[i - 1];
    }
    std::array<double, n> x{};
    x[n - 1] = rhs[n - 1] / diag[n - 1];
    for (std::size_t i = n - 1; i-- > 0;) x[i] = (rhs[i] - upper[i] * x[i + 1]) / diag[i];
    return x;
}

void equaliseTable(DevPara &p, const LmpPara &motor, const LawTable &t) {
    const Measured full = measure(p, motor, t);
    const double common = *std::min_element(full.sensationDb.begin(), full.sensationDb.end());
    const int count = t.perEntry ? p.WaveNum : QVX_BANK_SIZE;
    const std::vector<float> ceiling(t.values, t.values + count);
    Measured now = full;
    for (int round = 0; round < kLawRounds; ++round) {
        // The drive, and with it the felt acceleration, is linear in the
        // table value below the full level.
        std::array<double, kLawPoints> needed{};
        for (std::size_t k = 0; k < kLawPoints; ++k) {
            const double targetG = std::pow(10.0, (common + now.thresholdDb[k]) / 20.0);
            needed[k] = now.tableValue[k] * targetG / now.peakG[k];
        }
        if (t.perEntry) {
            // One entry per sharpness bin, played as stored: the percents
            // of a bin all ask for the same value; take their mean.
            std::vector<double> sum(static_cast<std::size_t>(count), 0.0);
            std::vector<int> hits(static_cast<std::size_t>(count), 0);
            for (std::size_t k = 0; k < kLawPoints; ++k) {
                const float sharp = static_cast<float>(k * kLawStepPercent) / 100.0f;
                const auto e = static_cast<std::size_t>(
                    qvx::ClampBankIndex(qvx::SharpToBankIndex(&p, sharp), p.WaveNum));
                sum[e] += needed[k];
                ++hits[e];
            }
            for (std::size_t e = 0; e < static_cast<std::size_t>(count); ++e) {
                if (hits[e] > 0) {
                    t.values[e] = std::min(ceiling[e], static_cast<float>(sum[e] / hits[e]));
                }
            }
        } else {
            const auto grid = fitGrid(needed);
            for (std::size_t j = 0; j < QVX_BANK_SIZE; ++j) {
                t.values[j] = std::clamp(static_cast<float>(grid[j]), ceiling[j] * 1e-3f, ceiling[j]);
            }
        }
        if (round + 1 < kLawRounds) now = measure(p, motor, t);
    }
}

}  // namespace

IntensityMapping transientIntensityMapping(IntensityLaw law) {
    return {1.0f, law == IntensityLaw::squareAcceleration ? -1.0f : 0.0f};
}

IntensityMapping continuousIntensityMapping(IntensityLaw law) {
    switch (law) {
    case IntensityLaw::squareAcceleration:
        return {kSquareContinuousGain, bestExponent(2.0, kSquareContinuousGain)};
    case IntensityLaw::linearAcceleration:
        return {1.0f, bestExponent(1.0, 1.0)};
    case IntensityLaw::quarterCosine:
        break;
    }
    return {1.0f, 0.0f};
}

void equaliseSensation(DevPara &p, const LmpPara &motor) {
    if (qvx::BankMode(&p)) {
        equaliseTable(p, motor, {p.limitTable[1], false, 1, true});
    } else {
        for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
            equaliseTable(p, motor, {p.limitTable[c], false, c, false});
        }
    }
    equaliseTable(p, motor, {p.contGainTable, true, 0, false});
}

void holdTarget(DevPara &p, const LmpPara &motor) {
    const std::vector<float> full(p.contGainTable, p.contGainTable + QVX_BANK_SIZE);
    equaliseTable(p, motor, {p.contGainTable, true, 0, false});
    // Linear interpolation keeps the raised gains above the full ones
    // between the nodes too, so every sharpness reaches its ceiling.
    float raise = 1.0f;
    for (std::size_t j = 0; j < QVX_BANK_SIZE; ++j) {
        raise = std::max(raise, full[j] / p.contGainTable[j]);
    }
    for (float &g : p.contGainTable) g *= raise;
}

}  // namespace qvx_bringup
