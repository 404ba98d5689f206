// Small clips, a test device profile and a test motor, built in code so each
// test shows the values it depends on.
#ifndef QVX_TESTS_FIXTURES_H
#define QVX_TESTS_FIXTURES_H

#include <quorvantelix.h>

#include "core/render_context.h"
#include "support/clip_builder.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qvxtest {

// Bank frequencies 100, 120, ... 300 Hz; wave class c holds (2 + c) / 2 cycles
// of a windowed sine of 0.1 peak at each frequency.
std::unique_ptr<DevPara> TestProfile(bool bankMode = false);
LmpPara TestMotor();

// A context for calling one stage on its own, with the working state the
// test chooses (the exported objects or its own).
qvx::RenderContext StageContext(const DevPara *profile, RealIS *realIS, int32_t *isAWave,
                                const qvx::CurveSet *curves = nullptr,
                                int32_t processingRate = 24000);

struct Rendered {
    std::vector<float> out;
    std::vector<std::string> log;
};
Rendered Render(const Clip &clip, const DevPara &profile, const LmpPara &motor);

// The log prefix every accepted clip writes before the renderer runs.
std::vector<std::string> BannerLines(const Clip &clip, float F0);

}  // namespace qvxtest

#endif
