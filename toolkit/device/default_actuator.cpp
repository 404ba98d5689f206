#include "device/default_actuator.h"

#include <cstring>

#include "bringup/profile_make.h"
#include "log/log_capture.h"

namespace qvx_toolkit {

LmpPara defaultMotor() {
    LmpPara m{};
    m.mass = 1.2f;     // g, moving mass
    m.F0 = 170.0f;     // Hz
    m.dampF = 500.0f;  // mechanical Q near 9; with the back-EMF about 7
    m.Re = 12.0f;      // ohm
    m.X_limit = 1.5f;  // V: transients are capped at the maximum drive
    m.Bl = 0.7f;       // N/A
    m.blX0 = 0.05f;    // mm, rest offset of the magnet
    m.blK = 0.2f;      // 1/mm^2: 2 % less force factor at 0.45 mm
    m.Umax = 1.5f;     // V peak
    return m;
}

ProfilePtr defaultProfile() {
    static const ProfilePtr made = [] {
        // The tuning renders would otherwise pile their log lines into the
        // capture of whatever the tool renders next.
        logCaptureBegin(false);
        ProfilePtr p = qvx_bringup::makeProfile(defaultMotor());
        logCaptureEnd();
        return p;
    }();
    ProfilePtr copy = makeZeroProfile();
    std::memcpy(copy.get(), made.get(), sizeof(DevPara));
    return copy;
}

}  // namespace qvx_toolkit
