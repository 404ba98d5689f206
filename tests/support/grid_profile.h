// The plain grid device profile that the unit tests and the digest corpus
// share: eleven entries 100 to 300 Hz (index i at 100 + 20 i), class c holding
// (2 + c) / 2 cycles of a Hann-windowed sine of 0.1 peak, frequency bounds
// 100 to 300 Hz, linear intensity law, limitTable[c][j] = 1 + 0.1 c + 0.01 j,
// contGainTable[j] = 1 - 0.02 j. Header-only, so that the corpus, which links
// the shared library, takes it without the unit tests' support library; its
// waves are portable arithmetic, the same bits on every architecture.
#ifndef QVX_TESTS_SUPPORT_GRID_PROFILE_H
#define QVX_TESTS_SUPPORT_GRID_PROFILE_H

#include <quorvantelix.h>

#include <memory>

#include "tests/support/portable_math.h"

namespace qvxtest {

inline std::unique_ptr<DevPara> GridProfile(bool bankMode) {
    auto d = std::make_unique<DevPara>();
    *d = DevPara{};
    d->transFreqLo = 100;
    d->transFreqHi = 300;
    d->contFreqLo = 100;
    d->contFreqHi = 300;
    d->flags = bankMode ? 1 : 0;
    d->transSharpHi = 1.0f;
    d->transSharpLo = 0.0f;
    d->contSharpHi = 1.0f;
    d->contSharpLo = 0.0f;
    d->transIntsyGain = 1.0f;
    d->transIntsyExp = 0.0f;
    d->contIntsyGain = 1.0f;
    d->contIntsyExp = 0.0f;
    d->WaveNum = QVX_BANK_SIZE;
    for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
        for (int j = 0; j < QVX_BANK_SIZE; ++j) d->limitTable[c][j] = 1.0f + 0.1f * c + 0.01f * j;
    }
    for (int j = 0; j < QVX_BANK_SIZE; ++j) d->contGainTable[j] = 1.0f - 0.02f * j;
    const double twoPi = 2.0 * kPortablePi;
    for (int i = 0; i < QVX_BANK_SIZE; ++i) {
        const double freq = 100.0 + 20.0 * i;
        d->awaveFreq[i] = static_cast<float>(freq);
        for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
            const double cycles = (2.0 + c) / 2.0;
            const long len = RoundHalfUp(cycles * 24000.0 / freq);
            d->awaveLen[c][i] = static_cast<float>(len);
            for (long n = 0; n < len; ++n) {
                const double window = 0.5 - 0.5 * PortableCos(twoPi * n / len);
                d->awaveBank[c][i][n] =
                    static_cast<float>(0.1 * window * PortableSin(twoPi * freq * n / 24000.0));
            }
        }
    }
    return d;
}

}  // namespace qvxtest

#endif
