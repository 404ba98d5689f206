#include <gtest/gtest.h>

#include "bringup/profile_make.h"
#include "device/built_in/default_motor_record.h"
#include "device/default_actuator.h"
#include "device/profile_io.h"

namespace qvx_toolkit {
namespace {

// The build embeds what its generator made; this build's bring-up, made
// afresh from the same record, must give the same bytes, or the tables are
// stale or were made by other code.
TEST(DefaultActuator, EmbeddedRecordsEqualAFreshMake) {
    const LmpPara motor = defaultMotorRecord();
    EXPECT_EQ(motorToBytes(defaultMotor()), motorToBytes(motor));
    EXPECT_EQ(profileToBytes(*defaultProfile()), profileToBytes(*qvx_bringup::makeProfile(motor)));
}

// Each call hands out its own copy: a caller changing it changes nothing
// for the next.
TEST(DefaultActuator, EveryCallGetsItsOwnCopy) {
    ProfilePtr first = defaultProfile();
    const auto bytes = profileToBytes(*first);
    first->awaveBank[0][0][0] = 123.0f;
    first->WaveNum = 0;
    EXPECT_EQ(profileToBytes(*defaultProfile()), bytes);
}

}  // namespace
}  // namespace qvx_toolkit
