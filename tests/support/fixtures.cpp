#include "tests/support/fixtures.h"

#include <cmath>
#include <cstdio>

#include "src/core/log_lines.h"
#include "tests/support/log_capture.h"

namespace qvxtest {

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
