// A saved Vibrator record: loaded back it answers as the measurement did,
// and a record that is not whole, of another version, or made for another
// profile, motor or rate is refused naming which.
#include <gtest/gtest.h>

#include <cstring>

#include "android_devices.h"
#include "android/device/vibrator_record.h"

namespace qvxandroidtest {
namespace {

using namespace qvx_android;

TEST(VibratorRecord, LoadsBackWhatEachDeviceMeasured) {
    for (const Device &d : Devices()) {
        const RecordKey key = recordKeyOf(*d.profile, d.motor, d.vibrator.rate);
        const std::vector<uint8_t> saved = saveVibratorRecord(d.vibrator, key);
        const Outcome<Vibrator> loaded = loadVibratorRecord(saved.data(), saved.size(), key);
        ASSERT_TRUE(loaded.ok()) << d.name << ": " << loaded.refusal.message;
        const Vibrator &v = *loaded.value;
        EXPECT_EQ(v.capabilities, d.vibrator.capabilities) << d.name;
        EXPECT_EQ(v.strongestFrequencyHz, d.vibrator.strongestFrequencyHz) << d.name;
        EXPECT_EQ(v.fullLevelShape, d.vibrator.fullLevelShape) << d.name;
        ASSERT_EQ(v.frequencyToOutputAccelerationMap.size(),
                  d.vibrator.frequencyToOutputAccelerationMap.size());
        EXPECT_EQ(v.frequencyToOutputAccelerationMap.back().maxOutputAccelerationGs,
                  d.vibrator.frequencyToOutputAccelerationMap.back().maxOutputAccelerationGs);
        EXPECT_EQ(v.sounds.back().fullPeakG, d.vibrator.sounds.back().fullPeakG) << d.name;
        EXPECT_EQ(v.limits.pwleV2CompositionSizeMax, d.vibrator.limits.pwleV2CompositionSizeMax);
        EXPECT_EQ(v.bandwidthAmplitudeMap, d.vibrator.bandwidthAmplitudeMap) << d.name;
        // Every field is written: the record of the loaded one is the same bytes.
        EXPECT_EQ(saveVibratorRecord(v, key), saved) << d.name;
    }
}

TEST(VibratorRecord, ARecordForOtherFilesOrNotWholeIsRefusedNamingWhy) {
    const Device &d = Devices().back();
    const RecordKey key = recordKeyOf(*d.profile, d.motor, d.vibrator.rate);
    const std::vector<uint8_t> saved = saveVibratorRecord(d.vibrator, key);
    DevPara otherProfile = *d.profile;
    otherProfile.contSharpHi += 0.01f;
    LmpPara otherMotor = d.motor;
    otherMotor.F0 += 1.0f;
    std::vector<uint8_t> nextVersion = saved, notFinite = saved;
    nextVersion[8] += 1;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(&notFinite[8 + 4 + 8 + 8 + 4 + 4 + 4], &nan, 4);  // the resonant frequency
    const struct {
        const char *name;
        std::vector<uint8_t> bytes;
        RecordKey expected;
        const char *field;
    } cases[] = {
        {"another profile", saved, recordKeyOf(otherProfile, d.motor, d.vibrator.rate), "profile"},
        {"another motor", saved, recordKeyOf(*d.profile, otherMotor, d.vibrator.rate), "motor"},
        {"both", saved, recordKeyOf(otherProfile, otherMotor, d.vibrator.rate), "profile and motor"},
        {"another rate", saved, recordKeyOf(*d.profile, d.motor, 48000), "rate"},
        {"another version", nextVersion, key, "record"},
        {"cut short", std::vector<uint8_t>(saved.begin(), saved.end() - 3), key, "record"},
        {"bytes after its end", [&] { auto b = saved; b.push_back(0); return b; }(), key, "record"},
        {"not a number", notFinite, key, "record"},
        {"not a record", std::vector<uint8_t>(40, 'x'), key, "record"},
    };
    for (const auto &c : cases) {
        const Outcome<Vibrator> r = loadVibratorRecord(c.bytes.data(), c.bytes.size(), c.expected);
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(r.refusal.field, c.field) << c.name << ": " << r.refusal.message;
    }
    // Every cut of the record is refused, never read past.
    for (std::size_t n = 0; n < saved.size(); ++n) {
        EXPECT_FALSE(loadVibratorRecord(saved.data(), n, key).ok()) << n;
    }
}

}  // namespace
}  // namespace qvxandroidtest
