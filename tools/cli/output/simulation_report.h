// The simulator's figures as text on stdout: a clip's summary and its
// events, the assessment's effects, the frequency-to-acceleration map.
#pragma once

#include <quorvantelix.h>

#include <string>
#include <vector>

#include "common/clip.h"
#include "sim/lab/assessment.h"
#include "sim/lab/frequency_map.h"
#include "sim/simulation.h"

namespace qvx_cli {

// What every simulated figure assumes, in one line.
std::string simulationAssumptions(double deviceMassKg);

void printClipSimulation(const Clip &clip, const qvx_sim::Simulation &s, const LmpPara &motor,
                         double deviceMassKg);
void printAssessment(const std::vector<qvx_sim::EffectResult> &effects, double deviceMassKg);
void printFrequencyMap(const std::vector<qvx_sim::FrequencyMapPoint> &map, double deviceMassKg);

}  // namespace qvx_cli
