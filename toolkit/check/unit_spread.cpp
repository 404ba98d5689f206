#include "toolkit/check/unit_spread.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "toolkit/check/clip_check.h"

namespace qvx_toolkit {

std::vector<LmpPara> unitPopulation(const LmpPara &nominal, const SpreadTolerances &tolerances) {
    std::vector<LmpPara> units;
    for (int f = -1; f <= 1; ++f) {
        for (int q = -1; q <= 1; ++q) {
            for (int m = -1; m <= 1; ++m) {
                LmpPara u = nominal;
                const double resonance = 1.0 + f * tolerances.resonance;
                // Q = 27.28753 F0 / dampF: the damping follows the resonance at one Q.
                u.F0 = static_cast<float>(nominal.F0 * resonance);
                u.dampF = static_cast<float>(nominal.dampF * resonance / (1.0 + q * tolerances.q));
                u.mass = static_cast<float>(nominal.mass * (1.0 + m * tolerances.movingMass));
                units.push_back(u);
            }
        }
    }
    return units;
}

UnitSpread checkUnitSpread(const Clip &clip, const std::string &clipName, const Device &device,
                           const std::string &deviceName, const CheckOptions &options,
                           const ClipCheck &nominal, const SpreadTolerances &tolerances) {
    UnitSpread spread;
    spread.tolerances = tolerances;
    std::map<std::pair<int, int>, SpreadWarning> seen;  // by (event, rule)
    for (const Warning &w : nominal.warnings) {
        seen.try_emplace({w.event, static_cast<int>(w.rule)}, SpreadWarning{w.rule, w.event, 0, w.message});
    }
    Device unit;
    unit.profile = std::make_unique<DevPara>(*device.profile);  // tuned for the nominal motor
    unit.displacementLimitMm = device.displacementLimitMm;
    unit.profileName = device.profileName;
    unit.motorName = device.motorName;
    for (const LmpPara &motor : unitPopulation(device.motor, tolerances)) {
        unit.motor = motor;
        const ClipCheck c = checkClip(clip, clipName, unit, deviceName, options);
        ++spread.units;
        std::vector<std::pair<int, int>> counted;
        for (const Warning &w : c.warnings) {
            const std::pair<int, int> key{w.event, static_cast<int>(w.rule)};
            if (std::find(counted.begin(), counted.end(), key) != counted.end()) continue;
            counted.push_back(key);
            auto [it, added] = seen.try_emplace(key, SpreadWarning{w.rule, w.event, 0, w.message});
            ++it->second.units;
        }
    }
    for (auto &[key, w] : seen) spread.warnings.push_back(std::move(w));
    return spread;
}

}  // namespace qvx_toolkit
