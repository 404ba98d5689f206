/*
 * Builds the inputs for the library's unit tests and runs whole clips through it. A test either
 * passes TestProfile and TestMotor to Render and compares samples and log lines, or wraps its own
 * state with StageContext to call one stage directly. Render uses the shared log capture, so each
 * call discards the lines captured before it.
 */
#include "support/fixtures.h"

#include <cmath>
#include <cstdio>

#include "core/log_lines.h"
#include "support/log_capture.h"

namespace qvxtest {

std::unique_ptr<DevPara> TestProfile(bool bankMode) {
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
        // Every class and column gets its own limit, so reading the wrong cell changes the result:
        // class 2, column 3 holds 1.23.
        for (int j = 0; j < QVX_BANK_SIZE; ++j) d->limitTable[c][j] = 1.0f + 0.1f * c + 0.01f * j;
    }
    for (int j = 0; j < QVX_BANK_SIZE; ++j) d->contGainTable[j] = 1.0f - 0.02f * j;
    for (int i = 0; i < QVX_BANK_SIZE; ++i) {
        const double freq = 100.0 + 20.0 * i;
        d->awaveFreq[i] = static_cast<float>(freq);
        for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
            const double cycles = (2.0 + c) / 2.0;
            // Class 1 at 160 Hz holds 1.5 cycles, which is 225 samples at 24000 Hz.
            const int len = static_cast<int>(std::lround(cycles * 24000.0 / freq));
            d->awaveLen[c][i] = static_cast<float>(len);
            for (int n = 0; n < len; ++n) {
                const double window = 0.5 - 0.5 * std::cos(2.0 * M_PI * n / len);
                d->awaveBank[c][i][n] =
                    static_cast<float>(0.1 * window * std::sin(2.0 * M_PI * freq * n / 24000.0));
            }
        }
    }
    return d;
}

LmpPara TestMotor() {
    LmpPara m{};
    m.mass = 1.0f;
    m.F0 = 170.0f;
    m.dampF = 10.0f;
    m.Re = 8.0f;
    m.X_limit = 10.0f;
    m.Bl = 1.0f;
    m.blX0 = 0.0f;
    m.blK = 0.0f;
    m.Umax = 5.0f;
    return m;
}

// The context only borrows these pointers, so the caller keeps the objects alive while a stage
// uses it. Fields not set here stay zero.
qvx::RenderContext StageContext(const DevPara *profile, RealIS *realIS, int32_t *isAWave,
                                const qvx::CurveSet *curves, int32_t processingRate) {
    qvx::RenderContext ctx{};
    ctx.curves = curves;
    ctx.devPara = profile;
    ctx.processingRate = processingRate;
    ctx.realIS = realIS;
    ctx.isAWave = isAWave;
    return ctx;
}

Rendered Render(const Clip &clip, const DevPara &profile, const LmpPara &motor) {
    const HapSlicePara para = clip.Para();
    Rendered r;
    r.out.assign(static_cast<size_t>(Vib_MoveX_OutputLength(&para)), 0.0f);
    // Clearing after the length query leaves only the lines of the render call itself in the log.
    ClearLog();
    Vib_MoveX_Algo(&para, &profile, &motor, r.out.data());
    r.log = LogTexts();
    return r;
}

std::vector<std::string> BannerLines(const Clip &clip, float F0) {
    char buf[160];
    std::vector<std::string> lines;
    std::snprintf(buf, sizeof buf, qvx::logline::kBanner, clip.totalTime, clip.fs);
    lines.emplace_back(buf);
    // The threshold is inclusive: a clip of 1100 expects this line between the other two, one of
    // 1099 does not.
    if (clip.totalTime >= 1100) lines.emplace_back(qvx::logline::kDownSampleRate);
    std::snprintf(buf, sizeof buf, qvx::logline::kF0, static_cast<double>(F0));
    lines.emplace_back(buf);
    return lines;
}

}  // namespace qvxtest
