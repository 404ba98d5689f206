/*
 * Profile and motor are chosen independently, so naming only a motor file pairs it with the
 * built-in profile, whose limit and gain tables are still computed from defaultMotor().
 */
#include "profile/device_files.h"

#include "profile/default_actuator.h"
#include "profile/profile_check.h"

namespace qvx_cli {

Device loadDevice(const std::string &profilePath, const std::string &motorPath) {
    Device d;
    d.profile = profilePath.empty() ? defaultProfile() : loadCheckedProfile(profilePath);
    d.motor = motorPath.empty() ? defaultMotor() : loadCheckedMotor(motorPath);
    d.profileName = profilePath.empty() ? "built-in profile" : profilePath;
    d.motorName = motorPath.empty() ? "built-in motor" : motorPath;
    return d;
}

}  // namespace qvx_cli
