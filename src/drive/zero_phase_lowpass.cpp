// One-pole low-pass at kSmoothingCutoffHz run forward and then backward: the two passes
// together shift no phase. Each pass starts from rest.
#include "src/core/design.h"
#include "src/core/math/elementary.h"
#include "src/drive/drive.h"

namespace qvx {

namespace {

// The coefficient is formed in double and rounded once to single.
float PoleOf(int32_t fs) {
    const float q = kSmoothingCutoffHz / static_cast<float>(fs);
    return math::ExpToSingle(-6.28318530718 * static_cast<double>(q));
}

}  // namespace

void ZeroPhaseLowPass(float *samples, int32_t count, int32_t fs) {
    if (count <= 0) return;
    const float b = PoleOf(fs);
    const float gain = 1.0f - b;
    float y = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        y = (gain * samples[i]) + (b * y);
        samples[i] = y;
    }
    y = 0.0f;
    for (int32_t i = count - 1; i >= 0; --i) {
        y = (gain * samples[i]) + (b * y);
        samples[i] = y;
    }
}

}  // namespace qvx
