// The motor record's lumped model of a linear resonant actuator, in SI
// units: a moving mass on a spring with viscous damping, pushed by a coil of
// resistance Re whose force factor falls with the square of the
// displacement. It is the model whose inverse turns the library's
// displacement waveforms into drive voltage, here held as plain numbers so
// it can be run forwards.
#ifndef QVX_SIM_MODEL_ACTUATOR_MODEL_H
#define QVX_SIM_MODEL_ACTUATOR_MODEL_H

#include <quorvantelix.h>

#include <string>

namespace qvx_sim {

struct ActuatorModel {
    double movingMassKg = 0;
    double stiffnessNPerM = 0;
    double dampingNsPerM = 0;  // mechanical damping only; the coil adds Bl^2 / Re
    double coilResistanceOhm = 0;
    double forceFactorNPerA = 0;  // Bl: the force factor law's scale
    // The law itself: B(x) = Bl * ((1 - curvature * x^2) - offset), with x
    // in mm as the motor record states it (its blK is per mm^2).
    double forceFactorCurvaturePerMm2 = 0;
    double forceFactorOffset = 0;
};

// The model of a motor record, with its constants derived as the library
// derives them (in double precision here: the forward model is not held to
// the library's single-precision rounding):
//   mass in grams -> kg; stiffness m (2 pi F0)^2; damping m dampF 2 pi / 27.28753,
//   so the mechanical Q is 27.28753 F0 / dampF; curvature blK / 2; offset blK blX0^2.
ActuatorModel modelOf(const LmpPara &motor);

// Why the model of this record cannot run, naming the field and its value;
// empty when it can. Needs a positive mass, resonance, coil resistance and
// Umax (drive samples are fractions of it), non-negative damping, and
// finite numbers in every field the model reads.
std::string motorModelProblem(const LmpPara &motor);

// Force factor in N/A (equivalently V s/m) at a displacement in mm.
double forceFactorAt(const ActuatorModel &model, double displacementMm);

// Resonance of the mass on its spring, Hz.
double resonanceHz(const ActuatorModel &model);

// Decay rate, 1/s, of the free ring-down with the drive holding the coil at
// 0 V: the mechanical damping plus the back-EMF's, (c + B(0)^2 / Re) / 2m.
double freeDecayRate(const ActuatorModel &model);

}  // namespace qvx_sim

#endif
