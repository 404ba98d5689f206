#include "sim/model/actuator_model.h"

#include <cmath>
#include <cstdio>
#include "common/constants.h"

namespace qvx_sim {

namespace {

using qvx_common::kPi;

std::string formatValue(float value) {
    char text[32];
    // Nine significant digits tell any two floats apart, so the message identifies the exact
    // value.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

}  // namespace

ActuatorModel modelOf(const LmpPara &motor) {
    ActuatorModel model;
    model.movingMassKg = motor.mass / 1000.0;
    const double omega0 = 2.0 * kPi * motor.F0;
    model.stiffnessNPerM = model.movingMassKg * omega0 * omega0;
    model.dampingNsPerM = model.movingMassKg * motor.dampF * 2.0 * kPi / 27.28753;
    model.coilResistanceOhm = motor.Re;
    model.forceFactorNPerA = motor.Bl;
    model.forceFactorCurvaturePerMm2 = motor.blK / 2.0;
    // The cast makes the products run in double. With blK 0.2 and blX0 0.5 the offset is 0.05, so
    // at rest the force factor is 0.95 Bl.
    model.forceFactorOffset = static_cast<double>(motor.blK) * motor.blX0 * motor.blX0;
    return model;
}

std::string motorModelProblem(const LmpPara &motor) {
    const struct {
        const char *name;
        float value;
    } fields[] = {{"mass", motor.mass}, {"F0", motor.F0},    {"dampF", motor.dampF},
                  {"Re", motor.Re},     {"Bl", motor.Bl},    {"blX0", motor.blX0},
                  {"blK", motor.blK},   {"Umax", motor.Umax}};
    // Runs before the sign checks because those let some values through: infinity counts as
    // positive, and a NaN dampF is not below zero.
    for (const auto &field : fields) {
        if (!std::isfinite(field.value)) {
            return std::string(field.name) + " = " + formatValue(field.value) +
                   ": not a finite number";
        }
    }
    auto positive = [](const char *name, float value, const char *why) {
        return value > 0.0f ? std::string()
                            : std::string(name) + " = " + formatValue(value) + ": " + why;
    };
    for (const std::string &problem :
         {positive("mass", motor.mass, "the moving mass must be positive (grams)"),
          positive("F0", motor.F0, "the resonance must be positive (Hz)"),
          positive("Re", motor.Re, "the coil resistance must be positive (ohm)"),
          positive("Umax", motor.Umax,
                   "drive samples are fractions of Umax, which must be positive (V)")}) {
        if (!problem.empty()) return problem;
    }
    if (motor.dampF < 0.0f) {
        return "dampF = " + formatValue(motor.dampF) +
               ": negative damping feeds energy into the motion; it must be 0 or more";
    }
    return {};
}

double forceFactorAt(const ActuatorModel &model, double displacementMm) {
    return model.forceFactorNPerA *
           ((1.0 - model.forceFactorCurvaturePerMm2 * displacementMm * displacementMm) -
            model.forceFactorOffset);
}

double resonanceHz(const ActuatorModel &model) {
    return std::sqrt(model.stiffnessNPerM / model.movingMassKg) / (2.0 * kPi);
}

double freeDecayRate(const ActuatorModel &model) {
    // Uses the force factor at zero displacement, so the rate describes small motion. With damping
    // 0.1, factor 1, 10 ohm and 0.002 kg it gives 0.2 / 0.004 = 50 per second.
    const double atRest = forceFactorAt(model, 0.0);
    return (model.dampingNsPerM + atRest * atRest / model.coilResistanceOhm) /
           (2.0 * model.movingMassKg);
}

}  // namespace qvx_sim
