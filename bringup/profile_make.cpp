#include "bringup/profile_make.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "bringup/bank_waves.h"
#include "bringup/drive_level.h"
#include "bringup/grid_cover.h"
#include "bringup/motor_requirements.h"
#include "src/internal.h"
#include "common/number_text.h"

namespace qvx_bringup {

namespace {

using qvx_common::number;

// Tables aim this far above the level an event is tuned to, so that what
// the measurement cannot see (the renderer's single-precision interpolation
// of the tables, which the cover works out in double) never drops an event
// below it; the renderer scales (or, under a transient cap, clips) the
// excess away.
constexpr double kHeadroom = 1.04;
// Table values while the tables are measured: small enough that no event
// comes near the full level, so that the output is the drive peak over Umax
// and the drive is linear in the value.
constexpr float kProbeValue = 1e-3f;
// Rounds of measuring the tuned profile and raising what falls short. The
// first round passes unless the force factor's fall with displacement
// changes the drive by more than the headroom.
constexpr int kRounds = 4;
constexpr int kScratchSamples = qvx::kTransientScratchLen;  // the renderer's transient window

struct Span {
    double fromHz, toHz;
};

Span bankSpan(const LmpPara &motor, const ProfileOptions &o) {
    Span s{std::isnan(o.bankFromHz) ? kTransientFromShare * motor.F0 : o.bankFromHz,
           std::isnan(o.bankToHz) ? kTransientToShare * motor.F0 : o.bankToHz};
    if (!(std::isfinite(s.fromHz) && s.fromHz >= 1.0 && s.fromHz < 1e5)) {
        throw std::invalid_argument("bank span from = " + number(s.fromHz) +
                                    " Hz: must be a frequency from 1 Hz");
    }
    if (!(std::isfinite(s.toHz) && s.toHz > s.fromHz && s.toHz < 1e5)) {
        throw std::invalid_argument("bank span to = " + number(s.toHz) +
                                    " Hz: must lie above the span's start, " + number(s.fromHz) +
                                    " Hz");
    }
    return s;
}

void requireEntries(const ProfileOptions &o) {
    const int fewest = o.mode == TransientMode::bank ? 1 : 2;
    if (o.bankEntries < fewest || o.bankEntries > QVX_BANK_SIZE) {
        throw std::invalid_argument(
            "bank entries = " + std::to_string(o.bankEntries) + ": valid range " +
            std::to_string(fewest) + " to 11" +
            (o.mode == TransientMode::bank ? "" : " (the nearest-frequency search needs two)"));
    }
}

// The renderer's transient window must hold every wave as it is played: as
// stored in bank mode; in frequency mode stretched to the lowest frequency
// that picks its entry, halfway down to the entry below.
void requireWavesFit(const DevPara &p, bool bankMode) {
    for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
        for (int i = 0; i < p.WaveNum; ++i) {
            const double lowest =
                i == 0 || bankMode ? p.awaveFreq[i] : (p.awaveFreq[i - 1] + p.awaveFreq[i]) / 2.0;
            const double played = std::round(p.awaveLen[c][i] * p.awaveFreq[i] / lowest);
            if (played > kScratchSamples) {
                throw std::invalid_argument(
                    "bank span from = " + number(p.awaveFreq[0]) + " Hz: the click wave of " +
                    number(p.awaveFreq[i]) + " Hz is played over " + number(played) +
                    " samples at 24 kHz, more than the renderer's 40 ms window of 960; "
                    "start the span higher or give more entries");
            }
        }
    }
}

void fillBank(DevPara &p, const LmpPara &motor, const std::vector<float> &frequencies,
              bool bankMode) {
    p.WaveNum = static_cast<int32_t>(frequencies.size());
    std::copy(frequencies.begin(), frequencies.end(), p.awaveFreq);
    for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
        // Bank mode plays class 1 for every transient; the other rows stay empty.
        if (bankMode && c != 1) continue;
        for (int i = 0; i < p.WaveNum; ++i) {
            const std::vector<float> wave = clickWave(motor, p.awaveFreq[i], c);
            std::copy(wave.begin(), wave.end(), p.awaveBank[c][i]);
            p.awaveLen[c][i] = static_cast<float>(wave.size());
        }
    }
}

// The full-intensity events one table serves at a sharpness percent: one
// per output rate, and for continuous events one per tuned duration.
std::vector<std::pair<qvx_clip::ClipEvent, int32_t>> eventsAt(int percent, int waveClass,
                                                            bool continuous) {
    std::vector<std::pair<qvx_clip::ClipEvent, int32_t>> events;
    for (int32_t rate : kTuningRates) {
        if (continuous) {
            for (int ms : {kShortestContinuousMs, kSteadyContinuousMs}) {
                events.push_back({{0, qvx_clip::kTypeContinuous, ms, 100, percent}, rate});
            }
        } else {
            events.push_back({{0, qvx_clip::kTypeTransient, kClassDurationMs[waveClass], 100, percent}, rate});
        }
    }
    return events;
}

// The level full-intensity events of a kind are tuned to: the full drive
// level, or for transients the motor's cap when it lies lower.
double tunedLevel(const LmpPara &motor, bool continuous) {
    return continuous ? kFullDriveLevel : transientLevel(motor);
}

// What the table value the event used must become for the event to reach
// `level` with the headroom: the drive is linear in it below the level.
// Zero for an event that already reaches it.
double neededValue(const DriveReading &r, double level, bool probing) {
    if (!probing && r.reaches(level)) return 0.0;
    if (!(r.outputPeak > 0.0)) {
        throw std::runtime_error("a full-intensity event gave no drive at all while tuning");
    }
    return r.tableValue * level * kHeadroom / r.outputPeak;
}

// A table read by interpolation over the sharpness grid: a limit row of
// frequency mode or the continuous gains.
void tuneGridTable(DevPara &p, const LmpPara &motor, float *table, int waveClass, bool continuous) {
    const double level = tunedLevel(motor, continuous);
    auto neededAtEveryPercent = [&](bool probing) {
        PercentTable needed{};
        bool anyShort = false;
        for (int k = 0; k < kSharpnessPercents; ++k) {
            for (const auto &[event, rate] : eventsAt(k, waveClass, continuous)) {
                const double v = neededValue(readDrive(p, motor, event, rate), level, probing);
                needed[static_cast<std::size_t>(k)] =
                    std::max(needed[static_cast<std::size_t>(k)], v);
                anyShort = anyShort || v > 0.0;
            }
        }
        return std::make_pair(needed, anyShort);
    };
    auto write = [&](const GridTable &grid) {
        for (int j = 0; j < QVX_BANK_SIZE; ++j)
            table[j] = static_cast<float>(grid[static_cast<std::size_t>(j)]);
    };

    std::fill(table, table + QVX_BANK_SIZE, kProbeValue);
    GridTable grid = coverWithGrid(neededAtEveryPercent(true).first);
    for (int round = 0; round < kRounds; ++round) {
        write(grid);
        const auto [needed, anyShort] = neededAtEveryPercent(false);
        if (!anyShort) return;
        raiseToCover(grid, needed);
    }
    throw std::runtime_error(
        "tuning did not converge: some full-intensity events stay below their level");
}

// Bank mode's limit row: one value per entry, read where the sharpness bin
// of that entry sends a transient. The probe values differ per entry, so
// the value the library reports tells which entry played.
void tuneBankRow(DevPara &p, const LmpPara &motor) {
    float *row = p.limitTable[1];
    const int n = p.WaveNum;
    const double level = tunedLevel(motor, false);
    auto entryOf = [&](double used) {
        for (int i = 0; i < n; ++i) {
            if (static_cast<float>(used) == row[i]) return i;
        }
        throw std::runtime_error("tuning: the library used a limit that is no entry of the row");
    };
    auto neededPerEntry = [&](bool probing) {
        std::vector<double> needed(static_cast<std::size_t>(n), 0.0);
        for (int k = 0; k < kSharpnessPercents; ++k) {
            for (const auto &[event, rate] : eventsAt(k, 1, false)) {
                const DriveReading r = readDrive(p, motor, event, rate);
                const int i = entryOf(r.tableValue);
                needed[static_cast<std::size_t>(i)] =
                    std::max(needed[static_cast<std::size_t>(i)], neededValue(r, level, probing));
            }
        }
        return needed;
    };

    for (int i = 0; i < n; ++i) row[i] = kProbeValue * (1.0f + static_cast<float>(i) / 64.0f);
    std::vector<double> values = neededPerEntry(true);
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < n; ++i)
            row[i] = static_cast<float>(values[static_cast<std::size_t>(i)]);
        const std::vector<double> needed = neededPerEntry(false);
        if (std::all_of(needed.begin(), needed.end(), [](double v) { return v == 0.0; })) return;
        for (int i = 0; i < n; ++i) {
            values[static_cast<std::size_t>(i)] =
                std::max(values[static_cast<std::size_t>(i)], needed[static_cast<std::size_t>(i)]);
        }
    }
    throw std::runtime_error(
        "tuning did not converge: some full-intensity transients stay below their level");
}

}  // namespace

std::unique_ptr<DevPara> makeProfile(const LmpPara &motor, const ProfileOptions &options) {
    requireMotorForProfile(motor);
    requireEntries(options);
    const Span span = bankSpan(motor, options);
    const bool bankMode = options.mode == TransientMode::bank;

    auto p = std::make_unique<DevPara>();
    std::memset(p.get(), 0, sizeof(DevPara));
    p->transFreqLo = static_cast<int32_t>(std::lround(span.fromHz));
    p->transFreqHi = static_cast<int32_t>(std::lround(span.toHz));
    p->contFreqLo = static_cast<int32_t>(std::lround(kContinuousFromShare * motor.F0));
    p->contFreqHi = static_cast<int32_t>(std::lround(kContinuousToShare * motor.F0));
    p->flags = bankMode ? 1 : 0;
    // Sharpness maps onto the whole grid; the tables carry the motor.
    p->transSharpLo = 0.0f;
    p->transSharpHi = 1.0f;
    p->contSharpLo = 0.0f;
    p->contSharpHi = 1.0f;
    const IntensityMapping transient = transientIntensityMapping(options.intensityLaw);
    const IntensityMapping continuous = continuousIntensityMapping(options.intensityLaw);
    p->transIntsyGain = transient.gain;
    p->transIntsyExp = transient.exponent;
    p->contIntsyGain = continuous.gain;
    p->contIntsyExp = continuous.exponent;

    fillBank(*p, motor, bankFrequencies(options.bankEntries, span.fromHz, span.toHz), bankMode);
    requireWavesFit(*p, bankMode);

    if (bankMode) {
        tuneBankRow(*p, motor);
    } else {
        for (int c = 0; c < QVX_WAVE_CLASSES; ++c)
            tuneGridTable(*p, motor, p->limitTable[c], c, false);
    }
    tuneGridTable(*p, motor, p->contGainTable, 0, true);
    if (options.sharpnessLaw == SharpnessLaw::equalSensation) equaliseSensation(*p, motor);
    if (options.sharpnessLaw == SharpnessLaw::heldTarget) holdTarget(*p, motor);
    return p;
}

}  // namespace qvx_bringup
