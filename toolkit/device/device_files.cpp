#include "toolkit/device/device_files.h"

#include <limits>

#include "toolkit/clip/json_input.h"
#include "toolkit/device/default_actuator.h"
#include "toolkit/device/profile_check.h"

namespace qvx_toolkit {

double displacementLimitOf(const std::string &motorPath) {
    const double notGiven = std::numeric_limits<double>::quiet_NaN();
    const std::string bytes = readFileBytes(motorPath);
    // The size is tested first because a binary record can hold a { byte by chance.
    if (bytes.size() == kMotorBytes || bytes.find('{') == std::string::npos) return notGiven;
    const json doc = parseJsonText(bytes, motorPath);
    auto it = doc.find(kDisplacementLimitKey);
    if (it == doc.end()) return notGiven;
    return requireNumber(*it, motorPath + ": " + kDisplacementLimitKey, 1e-9, 1e9);
}

Device loadDevice(const std::string &profilePath, const std::string &motorPath) {
    Device d;
    d.profile = profilePath.empty() ? defaultProfile() : loadCheckedProfile(profilePath);
    d.motor = motorPath.empty() ? defaultMotor() : loadCheckedMotor(motorPath);
    d.profileName = profilePath.empty() ? "built-in profile" : profilePath;
    d.motorName = motorPath.empty() ? "built-in motor" : motorPath;
    // Runs after loadCheckedMotor, so a motor file that breaks the contract is refused before it
    // is read again for its limit.
    d.displacementLimitMm = motorPath.empty() ? defaultMotorDisplacementLimitMm()
                                              : displacementLimitOf(motorPath);
    return d;
}

}  // namespace qvx_toolkit
