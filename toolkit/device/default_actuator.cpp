#include "toolkit/device/default_actuator.h"

#include <cstring>

#include "toolkit/device/built_in/default_motor_record.h"
#include "toolkit/device/built_in/embedded_actuator.h"

namespace qvx_toolkit {

LmpPara defaultMotor() {
    LmpPara m;
    std::memcpy(&m, kEmbeddedMotor, sizeof m);
    return m;
}

double defaultMotorDisplacementLimitMm() { return defaultMotorDatasheet().displacementLimitMm; }

ProfilePtr defaultProfile() {
    ProfilePtr p = makeZeroProfile();
    std::memcpy(p.get(), kEmbeddedProfile, sizeof(DevPara));
    return p;
}

}  // namespace qvx_toolkit
