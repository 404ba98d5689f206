// The simulator's figures as text (on stdout, unless an output goes there): a clip's summary and
// its events, the assessment's effects, the frequency-to-acceleration map.
#pragma once

#include <quorvantelix.h>

#include <cstdio>
#include <string>
#include <vector>

#include "toolkit/clip/clip.h"
#include "sim/lab/assessment.h"
#include "sim/lab/frequency_map.h"
#include "sim/simulation.h"

namespace qvx_toolkit {

// What every simulated figure assumes, in one line.
std::string simulationAssumptions(double deviceMassKg);

void printClipSimulation(std::FILE *out, const Clip &clip, const qvx_sim::Simulation &s,
                         double deviceMassKg);
void printAssessment(std::FILE *out, const std::vector<qvx_sim::EffectResult> &effects,
                     double deviceMassKg);
void printFrequencyMap(std::FILE *out, const std::vector<qvx_sim::FrequencyMapPoint> &map,
                       double deviceMassKg);

}  // namespace qvx_toolkit
