// The contract a profile and a motor record must keep for the renderer to
// stay inside its tables and its 960-sample transient scratch.
#include "toolkit/device/profile_check.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "toolkit/clip/input_error.h"
#include "toolkit/clip/json_input.h"
#include "src/internal.h"

namespace qvx_toolkit {

namespace {

constexpr float kScratch =
    static_cast<float>(qvx::kTransientScratchLen);  // the renderer's transient window

std::string at(const char *table, int c, int i) {
    return std::string(table) + "[" + std::to_string(c) + "][" + std::to_string(i) + "]";
}

// Infinity equals its own floor, so the finite test is needed to refuse it. Negative whole numbers
// pass; the caller checks the range.
bool whole(float v) { return std::isfinite(v) && v == std::floor(v); }

// Frequency of the transient mapping at a mapped sharpness, before rounding.
double transFreqAt(const DevPara &p, double s) {
    // Interpolates on a logarithmic scale: s = 0 gives transFreqLo, s = 1 gives transFreqHi, and
    // bounds of 100 and 400 Hz give 200 Hz at s = 0.5. Both bounds must be positive, so the caller
    // tests them first.
    double lo = p.transFreqLo, hi = p.transFreqHi;
    return lo * std::exp(std::log(hi / lo) * s);
}

using Violations = std::vector<std::string>;

// The mapping's bounds and scalars: positive frequency bounds, transient
// sharpness bounds within the bank index's range, finite laws.
void checkMappingScalars(const DevPara &p, Violations &v) {
    for (auto [name, value] : {std::pair<const char *, int32_t>{"transFreqLo", p.transFreqLo},
                               {"transFreqHi", p.transFreqHi},
                               {"contFreqLo", p.contFreqLo},
                               {"contFreqHi", p.contFreqHi}}) {
        if (value <= 0)
            v.push_back(std::string(name) + " = " + std::to_string(value) +
                        ": frequency bounds must be positive (Hz)");
    }
    for (auto [name, value] : {std::pair<const char *, float>{"transSharpLo", p.transSharpLo},
                               {"transSharpHi", p.transSharpHi}}) {
        if (!(value >= 0.0f && value <= 1.0f)) {
            v.push_back(std::string(name) + " = " + formatFloat(value) +
                        ": valid range 0 to 1 (the bank index leaves the table outside it)");
        }
    }
    const float *scalars = &p.transSharpHi;
    const char *scalarNames[] = {"transSharpHi",  "transSharpLo",   "contSharpHi",
                                 "contSharpLo",   "transIntsyGain", "transIntsyExp",
                                 "contIntsyGain", "contIntsyExp"};
    for (int i = 2; i < 8; ++i) {
        if (!std::isfinite(scalars[i]))
            v.push_back(std::string(scalarNames[i]) + " is not a finite number");
    }
}

void checkTablesFinite(const DevPara &p, Violations &v) {
    for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
        for (int i = 0; i < QVX_BANK_SIZE; ++i) {
            if (!std::isfinite(p.limitTable[c][i]))
                v.push_back(at("limitTable", c, i) + " is not a finite number");
        }
    }
    for (int i = 0; i < QVX_BANK_SIZE; ++i) {
        if (!std::isfinite(p.contGainTable[i]))
            v.push_back("contGainTable[" + std::to_string(i) + "] is not a finite number");
    }
}

// The first n bank frequencies are positive and rise; false where not.
bool checkBankFrequencies(const DevPara &p, int n, Violations &v) {
    bool ok = true;
    for (int i = 0; i < n; ++i) {
        float f = p.awaveFreq[i];
        if (!(std::isfinite(f) && f > 0.0f)) {
            v.push_back("awaveFreq[" + std::to_string(i) + "] = " + formatFloat(f) +
                        ": must be a positive frequency (Hz)");
            ok = false;
        } else if (i > 0 && !(f > p.awaveFreq[i - 1])) {
            v.push_back("awaveFreq[" + std::to_string(i) + "] = " + formatFloat(f) +
                        ": must rise above awaveFreq[" + std::to_string(i - 1) + "] = " +
                        formatFloat(p.awaveFreq[i - 1]) + " over the first WaveNum entries");
            ok = false;
        }
    }
    return ok;
}

// The nearest-frequency search finds an entry within half a spacing of
// every transient frequency the mapping's bounds give.
void checkBankReach(const DevPara &p, int n, Violations &v) {
    const float lo = static_cast<float>(std::min(p.transFreqLo, p.transFreqHi));
    const float hi = static_cast<float>(std::max(p.transFreqLo, p.transFreqHi));
    const float firstSpacing = p.awaveFreq[1] - p.awaveFreq[0];
    const float lastSpacing = p.awaveFreq[n - 1] - p.awaveFreq[n - 2];
    if (!(lo > p.awaveFreq[0] - firstSpacing / 2)) {
        v.push_back("awaveFreq[0] = " + formatFloat(p.awaveFreq[0]) +
                    ": the bank must reach down to within half a spacing (" +
                    formatFloat(firstSpacing / 2) + " Hz) of the lowest transient frequency " +
                    formatFloat(lo) + " Hz");
    }
    if (!(hi <= p.awaveFreq[n - 1] + lastSpacing / 2)) {
        v.push_back("awaveFreq[" + std::to_string(n - 1) + "] = " + formatFloat(p.awaveFreq[n - 1]) +
                    ": the bank must reach up to within half a spacing (" +
                    formatFloat(lastSpacing / 2) + " Hz) of the highest transient frequency " +
                    formatFloat(hi) + " Hz");
    }
}

// Every stored length is whole and in the table, and stays within the
// transient scratch however far the mapping stretches it (bank mode plays it
// as it is). Stretch limits need sound frequencies and bounds.
void checkStoredLengths(const DevPara &p, int n, bool bankMode, bool canStretch, Violations &v) {
    // Transient frequencies that the mapping can produce with this profile.
    double fMin = 0, fMax = 0;
    if (p.transFreqLo > 0 && p.transFreqHi > 0) {
        double a = transFreqAt(p, std::min(p.transSharpLo, p.transSharpHi));
        double b = transFreqAt(p, std::max(p.transSharpLo, p.transSharpHi));
        fMin = std::min(a, b);
        fMax = std::max(a, b);
    }
    for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
        for (int i = 0; i < n; ++i) {
            const float len = p.awaveLen[c][i];
            if (!whole(len) || len < 0.0f || len > static_cast<float>(QVX_BANK_WAVE_LEN)) {
                v.push_back(at("awaveLen", c, i) + " = " + formatFloat(len) +
                            ": a stored length is a whole number 0 to 1000");
                continue;
            }
            if (bankMode) {
                if (c == 1 && len > kScratch) {
                    v.push_back(at("awaveLen", c, i) + " = " + formatFloat(len) +
                                ": bank mode plays the stored wave as it is; valid range 0 to 960 "
                                "(40 ms at 24 kHz)");
                }
                continue;
            }
            if (!canStretch || len == 0.0f) continue;
            // The lowest target frequency that selects entry i stretches its
            // wave the most.
            double lowest =
                i == 0 ? fMin : std::max(fMin, (p.awaveFreq[i - 1] + p.awaveFreq[i]) / 2.0);
            double highest =
                i == n - 1 ? fMax : std::min(fMax, (p.awaveFreq[i] + p.awaveFreq[i + 1]) / 2.0);
            if (lowest > highest) continue;  // no target frequency reaches this entry
            double stretched = std::round(len * p.awaveFreq[i] / lowest);
            if (stretched > kScratch) {
                v.push_back(at("awaveLen", c, i) + " = " + formatFloat(len) + ": stretched to " +
                            formatNumber(lowest) + " Hz it lasts " + formatNumber(stretched) +
                            " samples; valid range 0 to 960 (40 ms at 24 kHz)");
            }
        }
    }
}

}  // namespace

std::vector<std::string> checkProfile(const DevPara &p) {
    Violations v;
    const bool bankMode = (p.flags & 1) != 0;
    checkMappingScalars(p, v);
    const int minWaves = bankMode ? 1 : 2;
    if (p.WaveNum < minWaves || p.WaveNum > QVX_BANK_SIZE) {
        v.push_back(
            "WaveNum = " + std::to_string(p.WaveNum) + ": valid range " + std::to_string(minWaves) +
            " to 11" +
            (bankMode ? " with bankMode" : " (the nearest-frequency search needs two entries)"));
        return v;  // the per-entry checks below index by WaveNum
    }
    const int n = p.WaveNum;
    checkTablesFinite(p, v);
    const bool freqsOk = checkBankFrequencies(p, n, v);
    const bool boundsOk = p.transFreqLo > 0 && p.transFreqHi > 0;
    if (!bankMode && freqsOk && boundsOk) checkBankReach(p, n, v);
    checkStoredLengths(p, n, bankMode, freqsOk && boundsOk, v);
    return v;
}

std::vector<std::string> checkMotor(const LmpPara &m) {
    std::vector<std::string> v;
    auto positive = [&](const char *name, float value) {
        // Refuses zero, negative, infinite and NaN values alike.
        if (!(std::isfinite(value) && value > 0.0f))
            v.push_back(std::string(name) + " = " + formatFloat(value) + ": must be positive");
    };
    positive("mass", m.mass);
    positive("F0", m.F0);
    positive("Re", m.Re);
    positive("X_limit", m.X_limit);
    positive("Umax", m.Umax);
    // These may be zero or negative and only have to be finite here; a Bl of 0 is caught by the
    // force factor test below.
    for (auto [name, value] : {std::pair<const char *, float>{"dampF", m.dampF},
                               {"Bl", m.Bl},
                               {"blX0", m.blX0},
                               {"blK", m.blK}}) {
        if (!std::isfinite(value)) v.push_back(std::string(name) + " is not a finite number");
    }
    // The inverse model divides the force by Bl (1 - blK/2 x^2 - blK blX0^2);
    // zero at rest makes every drive sample infinite.
    const float atRest = m.Bl * (1.0f - (m.blK * m.blX0) * m.blX0);
    // Reached with Bl = 0, or with blK blX0^2 = 1, as for blK = 4 and blX0 = 0.5. Only an exact
    // zero is refused.
    if (std::isfinite(atRest) && atRest == 0.0f) {
        v.push_back(
            "Bl (1 - blK blX0^2) = 0: the force factor at rest divides the drive current; it must "
            "not be 0");
    }
    return v;
}

namespace {

std::string joinViolations(const std::string &path, const char *what,
                           const std::vector<std::string> &v) {
    // A lone breach stays on the path's line; two or more go on lines of their own under a count.
    // The callers pass at least one.
    if (v.size() == 1) return path + ": not a valid " + what + ": " + v[0];
    std::string msg =
        path + ": not a valid " + what + " (" + std::to_string(v.size()) + " problems):";
    for (const auto &s : v) msg += "\n  " + s;
    return msg;
}

}  // namespace

void requireProfileContract(const DevPara &p, const std::string &path) {
    auto v = checkProfile(p);
    if (!v.empty()) throw InputError(joinViolations(path, "device profile", v));
}

void requireMotorContract(const LmpPara &m, const std::string &path) {
    auto v = checkMotor(m);
    if (!v.empty()) throw InputError(joinViolations(path, "motor record", v));
}

ProfilePtr loadCheckedProfile(const std::string &path) {
    // Loading settles the format and the field types; the contract is then checked on the record
    // itself, so binary and JSON files meet the same rules.
    ProfilePtr p = loadProfile(path);
    requireProfileContract(*p, path);
    return p;
}

LmpPara loadCheckedMotor(const std::string &path) {
    LmpPara m = loadMotor(path);
    requireMotorContract(m, path);
    return m;
}

}  // namespace qvx_toolkit
