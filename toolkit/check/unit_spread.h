// A clip on the units a phone maker ships, not only on the nominal motor:
// resonance, Q and moving mass vary from unit to unit while the profile,
// tuned for the nominal motor, stays. Each warning is given with the share
// of units on which it holds.
#pragma once

#include <string>
#include <vector>

#include "toolkit/check/check_rules.h"
#include "toolkit/clip/clip.h"
#include "toolkit/device/device_files.h"

namespace qvx_toolkit {

struct CheckOptions;
struct ClipCheck;

// Unit-to-unit tolerances, as shares of the nominal figure. An LRA's
// resonance varies by several per cent between units (driver ICs track it
// or calibrate it per unit for that reason); Q and moving mass vary more,
// as datasheets' tolerances on damping and mass state.
struct SpreadTolerances {
    double resonance = 0.05;
    double q = 0.20;
    double movingMass = 0.10;
};

struct SpreadWarning {
    Rule rule = Rule::Weak;
    int event = -1;       // as Warning::event
    int units = 0;        // of the population, on which it holds
    std::string message;  // as given on the nominal motor, else on the first unit it holds on
};

struct UnitSpread {
    SpreadTolerances tolerances;
    int units = 0;  // 0: not checked on a spread
    std::vector<SpreadWarning> warnings;  // by event, then rule
};

// The population: every combination of each figure at its low end, nominal
// and high end (27 units, the nominal one among them), so that the worst
// corners are in it.
std::vector<LmpPara> unitPopulation(const LmpPara &nominal, const SpreadTolerances &tolerances);

// `nominal` is the clip's check on the device itself.
UnitSpread checkUnitSpread(const Clip &clip, const std::string &clipName, const Device &device,
                           const std::string &deviceName, const CheckOptions &options,
                           const ClipCheck &nominal, const SpreadTolerances &tolerances = {});

}  // namespace qvx_toolkit
