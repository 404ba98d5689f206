// The device a command works with: the profile and motor files the user
// named, checked against the records' contract, or the built-in actuator
// for whichever was not named.
#pragma once

#include <string>

#include "profile/profile_io.h"

namespace qvx_cli {

struct Device {
    ProfilePtr profile;
    LmpPara motor;
    std::string profileName, motorName;  // the file, or "built-in profile" / "built-in motor"
};

// Empty paths choose the built-in profile and motor.
Device loadDevice(const std::string &profilePath, const std::string &motorPath);

}  // namespace qvx_cli
