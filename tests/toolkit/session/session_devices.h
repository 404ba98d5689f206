// The devices the session's felt-level tests play on: the built-in actuator,
// and profiles made by default for motors made from datasheets.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bringup/motor_make.h"
#include "bringup/profile_make.h"
#include "tests/bringup/bringup_motors.h"
#include "toolkit/device/default_actuator.h"

namespace qvx_toolkit {

struct SessionDevice {
    std::string name;
    std::shared_ptr<const DevPara> profile;
    LmpPara motor;
};

inline const std::vector<SessionDevice> &sessionDevices() {
    static const std::vector<SessionDevice> all = [] {
        std::vector<SessionDevice> d{{"built-in", defaultProfile(), defaultMotor()}};
        for (const auto &[name, sheet] :
             {std::pair{"z_axis_150", qvxbringuptest::ZAxis150Datasheet()},
              std::pair{"x_axis_240", qvxbringuptest::XAxis240Datasheet()}}) {
            const LmpPara m = qvx_bringup::makeMotor(sheet).record;
            d.push_back({name, qvx_bringup::makeProfile(m), m});
        }
        return d;
    }();
    return all;
}

}  // namespace qvx_toolkit
