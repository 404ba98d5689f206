// A device's Vibrator saved once, at bring-up or at build time, and loaded
// at every service start in microseconds instead of measured again (a
// second on a desktop core, several on a phone's small one). The record
// names what it was made for by digests of the profile's and the motor's
// contents and the output rate; a record made for other files is refused.
//
// Layout (little-endian): the 8 bytes "QVXVIBRC", a version (uint32), the
// key, then the record's fields in declaration order, each list led by its
// count. A reader of one version refuses every other.
#pragma once

#include <quorvantelix.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "android/core/outcome.h"
#include "android/core/vibrator.h"

namespace qvx_android {

constexpr uint32_t kVibratorRecordVersion = 2;

struct RecordKey {
    uint64_t profileDigest = 0;  // FNV-1a of the profile's bytes
    uint64_t motorDigest = 0;    // FNV-1a of the motor record's bytes
    int32_t rate = 0;
};

RecordKey recordKeyOf(const DevPara &profile, const LmpPara &motor, int32_t rate);

std::vector<uint8_t> saveVibratorRecord(const Vibrator &v, const RecordKey &key);

// Refused with field "record" for bytes that are not a whole record of this
// version with values in range; with field "profile", "motor" or "rate"
// (or "profile and motor") when the record was made for others, the
// message giving both digests.
Outcome<Vibrator> loadVibratorRecord(const uint8_t *bytes, std::size_t size,
                                     const RecordKey &expected);

}  // namespace qvx_android
