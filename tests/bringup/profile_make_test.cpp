// Profiles made for three very different motors, measured as a device
// plays them: through the library at every output rate, and on the motor
// in simulation.
#include "bringup/profile_make.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>

#include "bringup/bank_waves.h"
#include "bringup/bringup_report.h"
#include "bringup/drive_level.h"
#include "bringup_motors.h"
#include "src/mapping/mapping.h"
#include "sim/lab/assessment.h"
#include "sim/model/actuator_model.h"

namespace qvxbringuptest {
namespace {

using qvx_bringup::TransientMode;

class MadeProfile : public testing::TestWithParam<std::tuple<int, TransientMode>> {
  protected:
    void SetUp() override {
        motor_ = BringUpMotors().at(static_cast<size_t>(std::get<0>(GetParam()))).record;
        options_.mode = std::get<1>(GetParam());
        profile_ = qvx_bringup::makeProfile(motor_, options_);
    }
    bool bankMode() const { return options_.mode == TransientMode::bank; }

    LmpPara motor_{};
    qvx_bringup::ProfileOptions options_;
    std::unique_ptr<DevPara> profile_;
};

// Full intensity reaches the 0.95 level at every sharpness percent and every
// rate: transients of every wave class that plays in the mode, continuous
// events from a one-shot to a steady buzz, and one long enough for the
// 8 kHz synthesis without smoothing (below twice Umax, where the library
// reports an error).
TEST_P(MadeProfile, FullIntensityReachesTheDriveLevelEverywhere) {
    for (int32_t rate : qvx_bringup::kTuningRates) {
        for (int percent = 0; percent <= 100; ++percent) {
            std::vector<qvx_clip::ClipEvent> events = {{0, qvx_clip::kTypeContinuous, 20, 100, percent},
                                                       {0, qvx_clip::kTypeContinuous, 200, 100, percent}};
            for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
                if (!bankMode() || c == 1)
                    events.push_back({0, qvx_clip::kTypeTransient, qvx_bringup::kClassDurationMs[c], 100, percent});
            }
            if (percent % 25 == 0) events.push_back({0, qvx_clip::kTypeContinuous, 1500, 100, percent});
            for (const auto &e : events) {
                const qvx_bringup::DriveReading r =
                    qvx_bringup::readDrive(*profile_, motor_, e, rate);
                EXPECT_NEAR(r.outputPeak, 0.95, 1e-6)
                    << (qvx_clip::isContinuousType(e.type) ? "continuous " : "transient ") << e.duration << " ms at "
                    << percent << " %, " << rate << " Hz";
            }
        }
    }
}

// Sharpness moves a click's frequency up across the bank's span, and the
// stored waves are braked: a click stops ringing well before the motor
// would on its own (coil at 0 V), and each wave starts and ends with the
// mass at rest.
TEST_P(MadeProfile, ClicksFollowSharpnessAndAreBraked) {
    float previous = 0, previousPlayed = 0;
    for (int percent = 0; percent <= 100; percent += 5) {
        qvx_bringup::readDrive(*profile_, motor_, {0, qvx_clip::kTypeTransient, 0, 100, percent}, 24000);
        EXPECT_GT(realIS.transFreq, previous) << percent << " %";
        previous = realIS.transFreq;
        // In bank mode the stored wave of the sharpness's bin plays as it is,
        // so its own frequency is the click's.
        const int32_t bin = qvx::ClampBankIndex(
            qvx::SharpToBankIndex(profile_.get(), realIS.sharpness), profile_->WaveNum);
        const float played = profile_->awaveFreq[bin];
        if (bankMode()) {
            EXPECT_GE(played, previousPlayed) << percent << " %";
            if (percent == 0) {
                EXPECT_EQ(played, profile_->awaveFreq[0]);
            }
        }
        previousPlayed = played;
    }
    EXPECT_FLOAT_EQ(previous, profile_->awaveFreq[profile_->WaveNum - 1]);
    if (bankMode()) {
        EXPECT_EQ(previousPlayed, profile_->awaveFreq[profile_->WaveNum - 1]);
    }

    const std::vector<qvx_sim::EffectResult> effects = qvx_sim::assess(*profile_, motor_);
    const qvx_sim::EnvelopeMetrics &click = effects.at(0).simulation.events.at(0).envelope;
    const double freeRingDownS = std::log(10.0) / qvx_sim::freeDecayRate(qvx_sim::modelOf(motor_));
    EXPECT_FALSE(click.truncated);
    EXPECT_LT(click.ringDownS, freeRingDownS / 4);
    EXPECT_LT(click.effectiveDurationS, 0.03);

    for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
        for (int i = 0; i < profile_->WaveNum; ++i) {
            const int n = static_cast<int>(profile_->awaveLen[c][i]);
            if (n == 0) continue;
            const float *w = profile_->awaveBank[c][i];
            EXPECT_EQ(w[0], 0.0f);
            EXPECT_EQ(w[n - 1], 0.0f);
            EXPECT_LT(std::fabs(w[n - 2]), 2e-3f) << "class " << c << ", entry " << i;
        }
    }
}

TEST_P(MadeProfile, MadeAgainIsTheSameBytes) {
    const auto again = qvx_bringup::makeProfile(motor_, options_);
    EXPECT_EQ(std::memcmp(again.get(), profile_.get(), sizeof(DevPara)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    ThreeMotors, MadeProfile,
    testing::Combine(testing::Values(0, 1, 2),
                     testing::Values(TransientMode::frequency, TransientMode::bank)),
    [](const testing::TestParamInfo<MadeProfile::ParamType> &info) {
        return BringUpMotors().at(static_cast<size_t>(std::get<0>(info.param))).name +
               (std::get<1>(info.param) == TransientMode::bank ? "_bank" : "_frequency");
    });

// A record whose X_limit caps transients below the full level: transients
// of every class reach exactly the cap (X_limit / Umax) at every rate and
// sharpness, continuous events still the full level, and the report says
// which level the transients were tuned to.
TEST(ProfileMake, TransientsReachTheCapOfALowXLimit) {
    for (double share : {0.6, 0.9}) {
        for (auto mode : {TransientMode::frequency, TransientMode::bank}) {
            LmpPara motor = DefaultMotorRecord();
            motor.X_limit = static_cast<float>(share * motor.Umax);
            qvx_bringup::ProfileOptions options;
            options.mode = mode;
            const auto profile = qvx_bringup::makeProfile(motor, options);
            const double cap = static_cast<double>(motor.X_limit) / motor.Umax;
            EXPECT_DOUBLE_EQ(qvx_bringup::transientLevel(motor), cap);
            for (int32_t rate : qvx_bringup::kTuningRates) {
                for (int percent = 0; percent <= 100; percent += 10) {
                    for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
                        if (mode == TransientMode::bank && c != 1) continue;
                        const qvx_clip::ClipEvent click{0, qvx_clip::kTypeTransient, qvx_bringup::kClassDurationMs[c],
                                                        100, percent};
                        EXPECT_NEAR(qvx_bringup::readDrive(*profile, motor, click, rate).outputPeak,
                                    cap, 1e-6)
                            << share << " Umax, class " << c << ", " << percent << " %, " << rate;
                    }
                    EXPECT_NEAR(qvx_bringup::readDrive(*profile, motor, {0, qvx_clip::kTypeContinuous, 200, 100, percent},
                                                       rate)
                                    .outputPeak,
                                0.95, 1e-6);
                }
            }
            const qvx_bringup::BringUpReport report = qvx_bringup::bringUpReport(*profile, motor);
            EXPECT_DOUBLE_EQ(report.transientLevel, cap);
            EXPECT_EQ(report.transientCapV, motor.X_limit);
        }
    }
}

TEST(ProfileMake, RefusesWhatItCannotServe) {
    const struct {
        const char *message;
        std::function<void(LmpPara &, qvx_bringup::ProfileOptions &)> breach;
    } cases[] = {
        {"motor record mass = 0", [](auto &m, auto &) { m.mass = 0; }},
        {"motor record dampF = -1", [](auto &m, auto &) { m.dampF = -1; }},
        {"motor record Re = 0", [](auto &m, auto &) { m.Re = 0; }},
        {"motor record Bl = -0.5", [](auto &m, auto &) { m.Bl = -0.5f; }},
        {"motor record F0 = 80 Hz: outside", [](auto &m, auto &) { m.F0 = 80; }},
        {"bank entries = 1", [](auto &, auto &o) { o.bankEntries = 1; }},
        {"bank entries = 12", [](auto &, auto &o) { o.bankEntries = 12; }},
        {"bank span to = 100 Hz", [](auto &, auto &o) { o.bankToHz = 100; }},
        {"bank span from = 60 Hz", [](auto &, auto &o) { o.bankFromHz = 60; }},
    };
    for (const auto &c : cases) {
        LmpPara motor = DefaultMotorRecord();
        qvx_bringup::ProfileOptions options;
        c.breach(motor, options);
        try {
            qvx_bringup::makeProfile(motor, options);
            ADD_FAILURE() << c.message << ": accepted";
        } catch (const std::invalid_argument &e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace qvxbringuptest
