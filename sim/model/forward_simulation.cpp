#include "sim/model/forward_simulation.h"

#include <array>
#include <boost/numeric/odeint/stepper/runge_kutta4.hpp>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include "common/number_text.h"
#include "sim/metrics/clip_summary.h"

namespace qvx_sim {

namespace {

// Classic fourth-order Runge-Kutta on sub-steps of the sample interval, with
// the drive interpolated linearly between its samples (a reconstruction that
// is continuous, as an amplifier's output is, not a staircase). Within one
// interval the right-hand side is then smooth, so the method keeps its full
// order; the sub-steps meet the sample instants exactly, where the drive's
// slope may change. The model is not stiff: its fastest rate is the
// resonance, a few hundred Hz, and the damping is far slower. With at least
// 96000 steps per second a step spans under 1/300 of a 300 Hz cycle, where
// RK4's error per step, about (w h)^5 / 120, is below 1e-10: nothing a
// metric shows, and far inside the method's stability bound |w h| < 2.8.
// Double precision keeps the millions of steps of a 40 s clip from
// accumulating rounding.
constexpr double kMinStepRate = 96000.0;
constexpr double kSettleDecayNepers = 6.907755278982137;  // ln 1000: 60 dB
constexpr double kMaxSettleSeconds = 2.0;

using State = std::array<double, 2>;  // displacement m, velocity m/s

struct Derivatives {
    double current, force, acceleration;
};

// The model's constants as the inner loop uses them: per metre, and
// reciprocals for the two divisions of every evaluation.
struct Coefficients {
    explicit Coefficients(const ActuatorModel &m)
        : bl(m.forceFactorNPerA * (1.0 - m.forceFactorOffset)),
          blCurvature(m.forceFactorNPerA * m.forceFactorCurvaturePerMm2 * 1e6),
          perOhm(1.0 / m.coilResistanceOhm),
          stiffness(m.stiffnessNPerM),
          damping(m.dampingNsPerM),
          perKg(1.0 / m.movingMassKg) {}
    double bl, blCurvature, perOhm, stiffness, damping, perKg;

    Derivatives at(double volts, const State &s) const {
        const double forceFactor = bl - blCurvature * s[0] * s[0];
        const double current = (volts - forceFactor * s[1]) * perOhm;
        const double force = forceFactor * current;
        return {current, force, (force - stiffness * s[0] - damping * s[1]) * perKg};
    }
};

std::size_t settleSamples(const ActuatorModel &model, double rate) {
    const double rateOfDecay = freeDecayRate(model);
    double seconds = rateOfDecay > 0.0 ? kSettleDecayNepers / rateOfDecay : kMaxSettleSeconds;
    if (!(seconds < kMaxSettleSeconds)) seconds = kMaxSettleSeconds;
    return static_cast<std::size_t>(std::ceil(seconds * rate));
}

// The drive is read through voltsAt(n) for n < driven, so a clip's samples
// are scaled to volts as they are used instead of in a copy of the whole
// drive in double precision (15 MB for 40 s at 48 kHz).
// With `tally`, every sample's values are also tallied for the summary as
// the trace would hold them, whichever channels it keeps.
template <typename VoltsAt>
Trace simulate(const VoltsAt &drivenVoltsAt, std::size_t driven, double rate,
               const ActuatorModel &model, const SimulationOptions &options,
               SummaryTally *tally = nullptr) {
    if (!(rate > 0.0) || !std::isfinite(rate)) {
        throw std::invalid_argument("sample rate " + qvx_common::number(rate) +
                                    " Hz: must be a positive number");
    }
    if (!(options.deviceMassKg > 0.0) || !std::isfinite(options.deviceMassKg)) {
        throw std::invalid_argument("device mass " + qvx_common::number(options.deviceMassKg * 1000.0) +
                                    " g: must be a positive number");
    }
    const std::size_t total =
        driven + (options.settle && driven > 0 ? settleSamples(model, rate) : 0);
    auto voltsAt = [&](std::size_t n) { return n < driven ? drivenVoltsAt(n) : 0.0; };

    Trace trace;
    trace.rate = rate;
    trace.deviceMassKg = options.deviceMassKg;
    trace.driveSamples = driven;
    for (auto *channel : {&trace.displacementMm, &trace.velocityMPerS, &trace.deviceAccelerationG})
        channel->resize(total);
    const bool all = !options.motionOnly;
    if (all) {
        for (auto *channel : {&trace.voltageV, &trace.currentA, &trace.forceN,
                              &trace.accelerationMPerS2, &trace.powerW}) {
            channel->resize(total);
        }
    }

    const int substeps = std::max(1, static_cast<int>(std::ceil(kMinStepRate / rate)));
    const double interval = 1.0 / rate, step = interval / substeps;
    const double deviceShare = model.movingMassKg / (model.movingMassKg + options.deviceMassKg);
    const Coefficients coefficients(model);
    boost::numeric::odeint::runge_kutta4<State> stepper;
    State state{options.initialDisplacementMm / 1000.0, options.initialVelocityMPerS};

    for (std::size_t n = 0; n < total; ++n) {
        const double u0 = voltsAt(n);
        const Derivatives d = coefficients.at(u0, state);
        const float displacementMm = static_cast<float>(state[0] * 1000.0);
        const float deviceAccelerationG =
            static_cast<float>(-deviceShare * d.acceleration / kStandardGravity);
        const float currentA = static_cast<float>(d.current);
        const float powerW = static_cast<float>(u0 * d.current);
        trace.displacementMm[n] = displacementMm;
        trace.velocityMPerS[n] = static_cast<float>(state[1]);
        trace.deviceAccelerationG[n] = deviceAccelerationG;
        if (all) {
            trace.voltageV[n] = static_cast<float>(u0);
            trace.currentA[n] = currentA;
            trace.forceN[n] = static_cast<float>(d.force);
            trace.accelerationMPerS2[n] = static_cast<float>(d.acceleration);
            trace.powerW[n] = powerW;
        }
        if (tally) {
            tallySample(*tally, model, rate, n < driven, deviceAccelerationG, displacementMm,
                        currentA, powerW);
        }
        if (n + 1 == total) break;

        // Time runs from 0 within each sample interval, so the drive's
        // interpolation weight needs no large-number subtraction.
        const double slope = (voltsAt(n + 1) - u0) / interval;
        auto system = [&](const State &s, State &ds, double t) {
            ds[0] = s[1];
            ds[1] = coefficients.at(u0 + slope * t, s).acceleration;
        };
        // The derivative at the interval's start is the one just taken
        // for the sample, so the first stage reuses it.
        const State start{state[1], d.acceleration};
        stepper.do_step(system, state, start, 0.0, step);
        for (int k = 1; k < substeps; ++k) stepper.do_step(system, state, k * step, step);
    }
    return trace;
}

Trace runDrive(const std::vector<float> &drive, double rate, const LmpPara &motor,
               const SimulationOptions &options, SummaryTally *tally) {
    const std::string problem = motorModelProblem(motor);
    if (!problem.empty()) throw std::invalid_argument("motor record: " + problem);
    const double umax = motor.Umax;
    return simulate([&](std::size_t n) { return static_cast<double>(drive[n]) * umax; },
                    drive.size(), rate, modelOf(motor), options, tally);
}

}  // namespace

Trace simulateVolts(const std::vector<double> &volts, double rate, const ActuatorModel &model,
                    const SimulationOptions &options) {
    return simulate([&](std::size_t n) { return volts[n]; }, volts.size(), rate, model, options);
}

Trace simulateDrive(const std::vector<float> &drive, double rate, const LmpPara &motor,
                    const SimulationOptions &options) {
    return runDrive(drive, rate, motor, options, nullptr);
}

Trace simulateDrive(const std::vector<float> &drive, double rate, const LmpPara &motor,
                    const SimulationOptions &options, ClipSummary &summary) {
    SummaryTally tally;
    Trace trace = runDrive(drive, rate, motor, options, &tally);
    summary = summaryOf(tally, trace.driveSamples, options.displacementLimitMm);
    return trace;
}

std::size_t traceLength(std::size_t driveSamples, double rate, const LmpPara &motor,
                        const SimulationOptions &options) {
    return driveSamples +
           (options.settle && driveSamples > 0 ? settleSamples(modelOf(motor), rate) : 0);
}

}  // namespace qvx_sim
