// Where a vibrator service's drive goes: on a device the vendor's driver
// for the amplifier, in tests a recording. Samples are the library's drive,
// fractions of the motor's Umax, at the service's output rate.
#pragma once

#include <cstddef>

namespace qvx_android {

class Sink {
public:
    virtual ~Sink() = default;
    // Blocks until the driver has taken the samples (a driver paces the
    // service here: it returns as its queue makes room).
    virtual void write(const float *samples, std::size_t count) = 0;
    // Blocks until every sample written has played.
    virtual void drain() = 0;
    // Drops what is queued and not yet played, and quiets the amplifier.
    virtual void stop() = 0;
};

}  // namespace qvx_android
