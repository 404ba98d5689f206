// Small clips, a test device profile and a test motor, built in code so each
// test shows the values it depends on.
#ifndef QVX_TESTS_FIXTURES_H
#define QVX_TESTS_FIXTURES_H

#include <quorvantelix.h>

#include "src/core/render_context.h"
#include "tests/support/clip_builder.h"
#include "tests/support/grid_profile.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qvxtest {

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
