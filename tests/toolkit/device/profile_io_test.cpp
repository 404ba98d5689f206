#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "toolkit/clip/input_error.h"
#include "bringup/profile_make.h"
#include "tests/bringup/bringup_motors.h"
#include "toolkit/device/default_actuator.h"
#include "toolkit/device/profile_check.h"
#include "toolkit/device/profile_io.h"

namespace qvx_toolkit {
namespace {

// Copies by range, so zero bytes stay in the string; building it from a char pointer would stop at
// the first one.
std::string asString(const std::vector<unsigned char>& v) { return std::string(v.begin(), v.end()); }

// Binary -> JSON text -> binary must give back the very same bytes, also for
// the values JSON has no numbers for and for bytes nothing reads.
TEST(ProfileIo, RoundTripLosesNothing) {
    ProfilePtr p = defaultProfile();
    p->flags = 0x81;
    p->flagsUnused[1] = 7;
    p->limitTable[3][10] = std::numeric_limits<float>::quiet_NaN();
    p->contGainTable[10] = -std::numeric_limits<float>::infinity();
    // Negative zero equals 0.0f under ==, so only the byte comparison below can show a lost sign.
    p->awaveBank[2][5][999] = -0.0f;
    p->awaveBank[1][0][3] = 1e-45f;  // a denormal
    const auto bytes = profileToBytes(*p);
    ASSERT_EQ(bytes.size(), 176496u);
    // Goes through text rather than handing over the json object, so number printing and parsing
    // are part of the trip.
    const std::string text = profileToJson(*p).dump();
    ProfilePtr back = profileFromJson(parseJsonText(text, "p.json"), "p.json");
    EXPECT_EQ(profileToBytes(*back), bytes);
    ProfilePtr fromBin = profileFromBytes(asString(bytes), "p.bin");
    // Compares the struct as it lies in memory; field by field, the NaN in limitTable would never
    // match.
    EXPECT_EQ(std::memcmp(fromBin.get(), p.get(), sizeof(DevPara)), 0);
}

TEST(ProfileIo, WritesLittleEndianWordsAtTheRecordsPositions) {
    ProfilePtr p = makeZeroProfile();
    // Four different bytes make the order visible: the low byte 0x04 must come first and 0x01
    // fourth.
    p->transFreqLo = 0x01020304;
    p->flags = 1;
    p->awaveFreq[10] = 1.0f;  // 0x3f800000
    const auto b = profileToBytes(*p);
    EXPECT_EQ(b[0], 0x04);
    EXPECT_EQ(b[3], 0x01);
    EXPECT_EQ(b[16], 0x01);  // flags: first byte of word 4
    // The record is 176496 / 4 = 44124 words, so word 44123 is the last one; its top byte 0x3f
    // sits at offset 3.
    EXPECT_EQ(b[4 * 44123 + 3], 0x3f);
    EXPECT_EQ(b[4 * 44123 + 2], 0x80);
}

TEST(MotorIo, RoundTripLosesNothing) {
    LmpPara m = defaultMotor();
    m.unused9 = 3.25f;
    const auto bytes = motorToBytes(m);
    ASSERT_EQ(bytes.size(), 44u);
    LmpPara back = motorFromJson(parseJsonText(motorToJson(m).dump(), "m.json"), "m.json");
    EXPECT_EQ(motorToBytes(back), bytes);
    EXPECT_EQ(motorToBytes(motorFromBytes(asString(bytes), "m.bin")), bytes);
}

TEST(ProfileIo, RefusesWrongSizes) {
    // Each input is four bytes short of the full record, 176496 and 44 bytes, so a reader may not
    // fill up a missing last word.
    EXPECT_THROW(profileFromBytes(std::string(176492, '\0'), "p.bin"), InputError);
    EXPECT_THROW(motorFromBytes(std::string(40, '\0'), "m.bin"), InputError);
}

// The files in examples/ are the built-in actuator written out; they must
// not drift from it.
TEST(DefaultActuator, ExampleFilesMatchTheBuiltIn) {
    ProfilePtr file = loadProfile(QVX_EXAMPLES_DIR "/default_profile.json");
    EXPECT_EQ(profileToBytes(*file), profileToBytes(*defaultProfile()))
        << "regenerate with examples/generate-defaults.sh";
    EXPECT_EQ(motorToBytes(loadMotor(QVX_EXAMPLES_DIR "/default_motor.json")), motorToBytes(defaultMotor()));
}

TEST(DefaultActuator, KeepsTheContract) {
    EXPECT_TRUE(checkProfile(*defaultProfile()).empty());
    EXPECT_TRUE(checkMotor(defaultMotor()).empty());
}

// What `profile make` makes for three very different motors, in both
// transient modes, passes the checks `profile show` makes.
TEST(ProfileMake, MadeProfilesKeepTheContract) {
    for (const auto& motor : qvxbringuptest::BringUpMotors()) {
        EXPECT_TRUE(checkMotor(motor.record).empty()) << motor.name;
        for (auto mode : {qvx_bringup::TransientMode::frequency, qvx_bringup::TransientMode::bank}) {
            qvx_bringup::ProfileOptions options;
            options.mode = mode;
            const auto v = checkProfile(*qvx_bringup::makeProfile(motor.record, options));
            // The streamed part runs only when the expectation fails, so v.front() is not reached
            // on an empty list.
            EXPECT_TRUE(v.empty()) << motor.name << ": " << v.front();
        }
    }
}

// One breach each, starting from the default profile.
TEST(ProfileCheck, ReportsEachBreachOfTheContract) {
    const struct {
        const char* what;
        void (*breach)(DevPara&);
        const char* message;
    } cases[] = {
        {"WaveNum too large", [](DevPara& p) { p.WaveNum = 12; }, "WaveNum = 12: valid range 2 to 11"},
        {"WaveNum 1 without bankMode", [](DevPara& p) { p.WaveNum = 1; }, "WaveNum = 1: valid range 2 to 11"},
        {"fractional length", [](DevPara& p) { p.awaveLen[2][3] = 100.5f; }, "awaveLen[2][3] = 100.5: a stored length is a whole number"},
        {"length over the store", [](DevPara& p) { p.awaveLen[0][0] = 1001; }, "awaveLen[0][0] = 1001"},
        {"stretched past the scratch", [](DevPara& p) { p.awaveLen[0][0] = 990; }, "awaveLen[0][0] = 990: stretched to 128 Hz"},
        {"frequencies not rising", [](DevPara& p) { p.awaveFreq[4] = p.awaveFreq[3]; }, "awaveFreq[4] = 164: must rise"},
        {"bank short of the low end", [](DevPara& p) { p.transFreqLo = 100; }, "awaveFreq[0] = 128: the bank must reach down"},
        {"bank short of the high end", [](DevPara& p) { p.transFreqHi = 330; }, "awaveFreq[10] = 298: the bank must reach up"},
        {"non-positive bound", [](DevPara& p) { p.contFreqLo = 0; }, "contFreqLo = 0: frequency bounds must be positive"},
        {"sharpness map out of 0..1", [](DevPara& p) { p.transSharpHi = 1.2f; }, "transSharpHi = 1.2: valid range 0 to 1"},
        {"bank mode wave too long", [](DevPara& p) { p.flags = 1; p.awaveLen[1][2] = 961; }, "awaveLen[1][2] = 961: bank mode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new default for each case keeps one breach from leaking into the next.
        ProfilePtr p = defaultProfile();
        c.breach(*p);
        auto v = checkProfile(*p);
        // Exactly one also limits follow-on messages: a length of 1001 is reported as over the
        // store and not a second time as stretched too far. ASSERT stops the test here, since v[0]
        // below needs an entry.
        ASSERT_EQ(v.size(), 1u) << (v.empty() ? "" : v[0] + (v.size() > 1 ? " | " + v[1] : ""));
        EXPECT_NE(v[0].find(c.message), std::string::npos) << v[0];
    }
}

// One breach each, starting from the default motor.
TEST(MotorCheck, ReportsEachBreachOfTheContract) {
    const struct {
        const char* what;
        void (*breach)(LmpPara&);
        // Infinity is refused with the same words as zero, so positive here includes finite.
        const char* message;
    } cases[] = {
        {"mass zero", [](LmpPara& m) { m.mass = 0; }, "mass = 0: must be positive"},
        {"Re negative", [](LmpPara& m) { m.Re = -12; }, "Re = -12: must be positive"},
        {"Umax not finite", [](LmpPara& m) { m.Umax = std::numeric_limits<float>::infinity(); }, "Umax = inf: must be positive"},
        {"blK not finite", [](LmpPara& m) { m.blK = std::numeric_limits<float>::quiet_NaN(); }, "blK is not a finite number"},
        {"Bl zero", [](LmpPara& m) { m.Bl = 0; }, "force factor at rest"},
        {"force factor zero at rest", [](LmpPara& m) { m.blK = 1; m.blX0 = 1; }, "force factor at rest"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LmpPara m = defaultMotor();
        c.breach(m);
        auto v = checkMotor(m);
        // A NaN in blK must yield its own message alone, without a second one on the force factor
        // at rest.
        ASSERT_EQ(v.size(), 1u) << (v.empty() ? "" : v[0] + (v.size() > 1 ? " | " + v[1] : ""));
        EXPECT_NE(v[0].find(c.message), std::string::npos) << v[0];
    }
}

}  // namespace
}  // namespace qvx_toolkit
