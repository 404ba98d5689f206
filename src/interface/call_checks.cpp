#include "interface/call_checks.h"

#include <math.h>

#include "interface/log.h"

namespace qvx {

double TotalTimeLenOf(float totalTimeSeconds, int32_t fs) {
    return ceil((static_cast<double>(totalTimeSeconds) - 0.0005) * static_cast<double>(fs));
}

bool RefuseClip(const HapSlicePara *clip) {
    if (clip->eventNum < 0 || clip->intsyCurveNum < 0 || clip->sharpCurveNum < 0) {
        QVX_LOG("Refused: negative count (eventNum = %d, intsyCurveNum = %d, sharpCurveNum = %d)",
                clip->eventNum, clip->intsyCurveNum, clip->sharpCurveNum);
        return true;
    }
    if (clip->fs <= 0) {
        QVX_LOG("Refused: output rate fs = %d Hz is not positive", clip->fs);
        return true;
    }
    const float seconds = static_cast<float>(clip->totalTime) / 1000.0f;
    if (TotalTimeLenOf(seconds, clip->fs) > static_cast<double>(INT32_MAX)) {
        QVX_LOG("Refused: %d ms at %d Hz is more than 2147483647 output samples", clip->totalTime,
                clip->fs);
        return true;
    }
    return false;
}

namespace {

constexpr int32_t kFirstFloatWord = 5;  // transSharpHi; words 5 to 12 are floats

bool RefuseNonFinite(const float *values, int32_t count, int32_t firstWord) {
    for (int32_t i = 0; i < count; ++i) {
        if (!isfinite(values[i])) {
            QVX_LOG("Refused: device profile word %d is not a finite number", firstWord + i);
            return true;
        }
    }
    return false;
}

// Stored lengths of the entries a transient can use: whole or not, they must
// be finite and within the 1000 samples a bank row holds.
bool RefuseStoredLengths(const DevPara *d, int32_t firstClass, int32_t lastClass) {
    for (int32_t c = firstClass; c <= lastClass; ++c) {
        for (int32_t i = 0; i < d->WaveNum; ++i) {
            const float len = d->awaveLen[c][i];
            if (!(len >= 0.0f && len <= static_cast<float>(QVX_BANK_WAVE_LEN))) {
                QVX_LOG(
                    "Refused: device profile awaveLen[%d][%d] = %f is not a length from 0 to 1000",
                    c, i, static_cast<double>(len));
                return true;
            }
        }
    }
    return false;
}

// Frequency mode places a target frequency between rising bank frequencies.
bool RefuseBankFrequencies(const DevPara *d) {
    float previous = 0.0f;
    for (int32_t i = 0; i < d->WaveNum; ++i) {
        const float f = d->awaveFreq[i];
        if (!(f > previous) || !isfinite(f)) {
            QVX_LOG(
                "Refused: device profile awaveFreq[%d] = %f Hz is not finite, positive and "
                "above the entry before it",
                i, static_cast<double>(f));
            return true;
        }
        previous = f;
    }
    return false;
}

}  // namespace

bool RefuseProfile(const DevPara *d) {
    if (d->transFreqLo <= 0 || d->transFreqHi <= 0 || d->contFreqLo <= 0 || d->contFreqHi <= 0) {
        QVX_LOG(
            "Refused: device profile frequency bounds must be positive (transient %d to %d Hz, "
            "continuous %d to %d Hz)",
            d->transFreqLo, d->transFreqHi, d->contFreqLo, d->contFreqHi);
        return true;
    }
    const bool bankMode = BankMode(d);
    const int32_t minWaveNum = bankMode ? 1 : 2;
    if (d->WaveNum < minWaveNum || d->WaveNum > QVX_BANK_SIZE) {
        QVX_LOG("Refused: device profile WaveNum = %d is outside %d to 11", d->WaveNum, minWaveNum);
        return true;
    }
    if (RefuseNonFinite(&d->transSharpHi, 8, kFirstFloatWord) ||
        RefuseNonFinite(&d->limitTable[0][0], QVX_WAVE_CLASSES * QVX_BANK_SIZE, 14) ||
        RefuseNonFinite(d->contGainTable, QVX_BANK_SIZE, 58)) {
        return true;
    }
    // Bank mode plays class 1 only, as stored; frequency mode uses every class.
    if (bankMode) return RefuseStoredLengths(d, 1, 1);
    return RefuseStoredLengths(d, 0, QVX_WAVE_CLASSES - 1) || RefuseBankFrequencies(d);
}

bool RefuseMotor(const LmpPara *m) {
    const struct {
        const char *name;
        float value;
        bool mustBePositive;
    } fields[] = {
        {"mass", m->mass, true},  {"F0", m->F0, false},          {"dampF", m->dampF, false},
        {"Re", m->Re, true},      {"X_limit", m->X_limit, true}, {"Bl", m->Bl, false},
        {"blX0", m->blX0, false}, {"blK", m->blK, false},        {"Umax", m->Umax, true}};
    for (const auto &f : fields) {
        if (!isfinite(f.value) || (f.mustBePositive && !(f.value > 0.0f))) {
            QVX_LOG("Refused: motor record %s = %f must be %s", f.name,
                    static_cast<double>(f.value),
                    f.mustBePositive ? "positive and finite" : "finite");
            return true;
        }
    }
    return false;
}

}  // namespace qvx
