// The contract a device profile and a motor record must keep for the
// renderer to stay inside its tables and its transient scratch.
#pragma once

#include <string>
#include <vector>

#include "toolkit/device/profile_io.h"

namespace qvx_toolkit {

// One message per breach of the records' contract; empty when it holds.
std::vector<std::string> checkProfile(const DevPara &p);
std::vector<std::string> checkMotor(const LmpPara &m);

// Refuse a breach as an InputError naming `path`, every breach in one message.
void requireProfileContract(const DevPara &p, const std::string &path);
void requireMotorContract(const LmpPara &m, const std::string &path);

// Loads either form and refuses a breach as an InputError naming the file:
// what the library is given must keep the contract, and a breach is the
// user's to fix, not a call for the library to refuse.
ProfilePtr loadCheckedProfile(const std::string &path);
LmpPara loadCheckedMotor(const std::string &path);

}  // namespace qvx_toolkit
