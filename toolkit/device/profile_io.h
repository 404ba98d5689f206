// Device profile and motor record: the binary blocks a device loads and the
// readable JSON forms, both lossless.
#pragma once

#include <quorvantelix.h>

#include <memory>
#include <string>
#include <vector>

#include "toolkit/clip/json_input.h"

namespace qvx_toolkit {

constexpr std::size_t kProfileBytes = sizeof(DevPara);  // 176496
constexpr std::size_t kMotorBytes = sizeof(LmpPara);    // 44

// DevPara is 176 KB: always on the heap.
using ProfilePtr = std::unique_ptr<DevPara>;
ProfilePtr makeZeroProfile();

// Little-endian word images, whatever the host's byte order.
std::vector<unsigned char> profileToBytes(const DevPara &p);
ProfilePtr profileFromBytes(const std::string &bytes, const std::string &path);
std::vector<unsigned char> motorToBytes(const LmpPara &m);
LmpPara motorFromBytes(const std::string &bytes, const std::string &path);

json profileToJson(const DevPara &p);
ProfilePtr profileFromJson(const json &doc, const std::string &path);
json motorToJson(const LmpPara &m);
LmpPara motorFromJson(const json &doc, const std::string &path);

// Either form, told apart by content: JSON starts with '{'.
ProfilePtr loadProfile(const std::string &path);
LmpPara loadMotor(const std::string &path);

}  // namespace qvx_toolkit
