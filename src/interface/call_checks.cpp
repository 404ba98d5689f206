#include "src/interface/call_checks.h"

#include <math.h>

#include "src/core/design.h"
#include "src/core/log.h"
#include "src/core/log_lines.h"

namespace qvx {

bool RefuseClip(const HapSlicePara *clip) {
    if (clip->eventNum < 0 || clip->intsyCurveNum < 0 || clip->sharpCurveNum < 0) {
        QVX_LOG(logline::kRefusedNegativeCount, clip->eventNum, clip->intsyCurveNum,
                clip->sharpCurveNum);
        return true;
    }
    if (clip->fs <= 0) {
        QVX_LOG(logline::kRefusedRate, clip->fs);
        return true;
    }
    if (TotalTimeLen(clip) > INT32_MAX) {
        QVX_LOG(logline::kRefusedClipLength, clip->totalTime, clip->fs);
        return true;
    }
    return false;
}

namespace {

// Stored lengths of the entries a transient can use: whole or not, they must
// be finite and within the 1000 samples a bank row holds.
bool RefuseStoredLengths(const DevPara *d, int32_t firstClass, int32_t lastClass) {
    for (int32_t c = firstClass; c <= lastClass; ++c) {
        for (int32_t i = 0; i < d->WaveNum; ++i) {
            const float len = d->awaveLen[c][i];
            if (!(len >= 0.0f && len <= static_cast<float>(QVX_BANK_WAVE_LEN))) {
                QVX_LOG(logline::kRefusedStoredLength, c, i, static_cast<double>(len));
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
            QVX_LOG(logline::kRefusedBankFrequency, i, static_cast<double>(f));
            return true;
        }
        previous = f;
    }
    return false;
}

}  // namespace

bool RefuseProfile(const DevPara *d) {
    if (d->transFreqLo <= 0 || d->transFreqHi <= 0 || d->contFreqLo <= 0 || d->contFreqHi <= 0) {
        QVX_LOG(logline::kRefusedFrequencyBounds, d->transFreqLo, d->transFreqHi, d->contFreqLo,
                d->contFreqHi);
        return true;
    }
    const bool bankMode = BankMode(d);
    const int32_t minWaveNum = bankMode ? 1 : 2;
    if (d->WaveNum < minWaveNum || d->WaveNum > QVX_BANK_SIZE) {
        QVX_LOG(logline::kRefusedWaveNum, d->WaveNum, minWaveNum);
        return true;
    }
    // Gains, maps and tables are not checked here: a call may never read them,
    // and a value that is not finite where one is read ends the walk at that
    // event (its drive is checked before it reaches the output).
    // Bank mode plays class 1 only, as stored; frequency mode uses every class.
    if (bankMode) return RefuseStoredLengths(d, 1, 1);
    return RefuseStoredLengths(d, 0, QVX_WAVE_CLASSES - 1) || RefuseBankFrequencies(d);
}

// Normalisation divides by the two limits and has no meaning without them.
// The model's other fields are used as given: any finite value renders, and
// one that makes the drive not finite ends the walk at the first event.
bool RefuseMotor(const LmpPara *m) {
    const struct {
        const char *name;
        float value;
    } limits[] = {{"X_limit", m->X_limit}, {"Umax", m->Umax}};
    for (const auto &f : limits) {
        if (!(f.value > 0.0f && isfinite(f.value))) {
            QVX_LOG(logline::kRefusedMotorLimit, f.name, static_cast<double>(f.value));
            return true;
        }
    }
    return false;
}

}  // namespace qvx
