// The built-in device's Vibrator record as the build measured it (see
// generate_default_vibrator.cpp): the bytes of a saved record, loaded when
// the profile and motor are the built-in ones.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qvx_toolkit {

extern const std::size_t kEmbeddedVibratorBytes;
extern const std::uint8_t kEmbeddedVibrator[];

}  // namespace qvx_toolkit
