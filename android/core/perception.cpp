#include "android/core/perception.h"

#include <cmath>

#include "sim/metrics/perception.h"

namespace qvx_android {

// The simulator's curve, the one every figure of the project is measured
// against, so that what the service calls clearly felt is what a check says.
double detectionThresholdDb(double f) { return qvx_sim::detectionThresholdDb(f); }

double clearlyFeltG(double f) { return std::pow(10.0, (detectionThresholdDb(f) + 10.0) / 20.0); }

}  // namespace qvx_android
