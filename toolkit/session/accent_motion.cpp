#include "toolkit/session/accent_motion.h"

namespace qvx_toolkit {

namespace {

constexpr float kTwoPi = 6.2831853f;
// Sub-steps keep the phase advance per step under 0.1 rad: semi-implicit
// Euler then stays within a few percent of the resonance's true response.
constexpr float kPhasePerStep = 0.1f;
constexpr int kMaxSubSteps = 64;

bool finitePositive(float v) { return v > 0.0f && v < 3.0e38f; }

}  // namespace

AccentMotion accentMotionOf(const LmpPara &motor, int32_t fs) {
    AccentMotion m;
    const float massKg = motor.mass / 1000.0f;
    const float forceFactor = motor.Bl * (1.0f - motor.blK * motor.blX0 * motor.blX0);
    if (!finitePositive(massKg) || !finitePositive(motor.F0) || !finitePositive(motor.Re) ||
        !finitePositive(motor.Umax) || !(motor.dampF >= 0.0f && motor.dampF < 3.0e38f) ||
        !(forceFactor > 0.0f && forceFactor < 1.0e6f) || fs <= 0)
        return m;
    const float w0 = kTwoPi * motor.F0;
    const float dt = 1.0f / static_cast<float>(fs);
    const float perSample = w0 * dt / kPhasePerStep;
    if (!(perSample < static_cast<float>(kMaxSubSteps))) return m;
    m.subSteps = static_cast<int>(perSample) + 1;
    m.step = dt / static_cast<float>(m.subSteps);
    m.spring = w0 * w0;
    m.damping = motor.dampF * kTwoPi / 27.28753f + forceFactor * forceFactor / (motor.Re * massKg);
    m.push = forceFactor * motor.Umax / (motor.Re * massKg);
    m.usable = finitePositive(m.spring) && finitePositive(m.push) && m.damping < 3.0e38f &&
               m.damping * m.step < 1.0f;
    return m;
}

float advance(const AccentMotion &m, MotionState &s, float drive) {
    float a = 0.0f;
    for (int i = 0; i < m.subSteps; ++i) {
        a = m.push * drive - m.spring * s.x - m.damping * s.v;
        s.v = s.v + a * m.step;
        s.x = s.x + s.v * m.step;
    }
    return a;
}

}  // namespace qvx_toolkit
