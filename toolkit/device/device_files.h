// The device a command works with: the profile and motor files the user
// named, checked against the records' contract, or the built-in actuator
// for whichever was not named.
#pragma once

#include <string>

#include "toolkit/device/profile_io.h"

namespace qvx_toolkit {

// The datasheet's displacement limit has no word in the motor record (the
// library reads X_limit as a cap on the transient drive, in volts), so the
// motor JSON carries it beside the record's fields.
constexpr const char *kDisplacementLimitKey = "displacementLimitMm";

// The displacement limit (mm) a motor JSON file carries; not a number for a
// .bin record or a JSON file without it. InputError naming the key when it
// is there but not a positive number.
double displacementLimitOf(const std::string &motorPath);

struct Device {
    ProfilePtr profile;
    LmpPara motor;
    double displacementLimitMm;          // of the motor file; not a number when not given
    std::string profileName, motorName;  // the file, or "built-in profile" / "built-in motor"
};

// Empty paths choose the built-in profile and motor.
Device loadDevice(const std::string &profilePath, const std::string &motorPath);

}  // namespace qvx_toolkit
