// The intensity and sharpness laws of made profiles, measured as the hand
// gets them: the device's acceleration in simulation on the 100 g jig.
#include "bringup/profile_laws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "bringup/felt_strength.h"
#include "bringup/profile_make.h"
#include "bringup_motors.h"

namespace qvxbringuptest {
namespace {

using qvx_bringup::IntensityLaw;
using qvx_bringup::SharpnessLaw;
using qvx_bringup::TransientMode;

double FeltG(const DevPara &p, const LmpPara &m, bool continuous, int intensity, int sharpness) {
    return qvx_bringup::feltStrength(p, m, continuous, intensity, sharpness).peakG;
}

std::unique_ptr<DevPara> Made(const LmpPara &motor, IntensityLaw il, SharpnessLaw sl,
                              TransientMode mode = TransientMode::frequency) {
    qvx_bringup::ProfileOptions o;
    o.intensityLaw = il;
    o.sharpnessLaw = sl;
    o.mode = mode;
    return qvx_bringup::makeProfile(motor, o);
}

class MotorLaws : public testing::TestWithParam<int> {
  protected:
    LmpPara motor() const { return BringUpMotors().at(static_cast<size_t>(GetParam())).record; }
};

// Under the linear law the felt acceleration at intensity I is I times that
// at full intensity, clicks and continuous events alike, within 1.25 dB
// (half the 2.2 dB that a hand first tells apart): at 0.5 it is half. The
// library's own curve leaves a continuous event at half intensity near a
// third of full, which is what the law corrects.
TEST_P(MotorLaws, LinearLawMakesFeltAccelerationProportionalToIntensity) {
    const LmpPara m = motor();
    const auto linear = Made(m, IntensityLaw::linearAcceleration, SharpnessLaw::fullDrive);
    for (bool continuous : {false, true}) {
        for (int sharpness : {0, 40, 100}) {
            const double full = FeltG(*linear, m, continuous, 100, sharpness);
            for (int intensity : {10, 25, 50, 75}) {
                const double ratio = FeltG(*linear, m, continuous, intensity, sharpness) / full;
                EXPECT_NEAR(20 * std::log10(ratio / (intensity / 100.0)), 0.0, 1.25)
                    << (continuous ? "continuous" : "click") << " at " << intensity << " %, "
                    << sharpness << " % sharpness: " << ratio << " of full";
            }
        }
    }
    const auto library = Made(m, IntensityLaw::quarterCosine, SharpnessLaw::fullDrive);
    EXPECT_LT(FeltG(*library, m, true, 50, 40) / FeltG(*library, m, true, 100, 40), 0.36);
}

// Under the equal law every sharpness of a kind is felt at one sensation
// level, within a 1.5 dB band from the lowest to the highest, measured at
// percents between the ones the law was fitted at too; that level is the
// one the weakest sharpness reaches at full drive, and it holds at lower
// intensities as well. Full drive spreads wider on every motor.
TEST_P(MotorLaws, EqualLawHoldsOneSensationLevelAcrossSharpness) {
    const LmpPara m = motor();
    const auto full = Made(m, IntensityLaw::linearAcceleration, SharpnessLaw::fullDrive);
    for (TransientMode mode : {TransientMode::frequency, TransientMode::bank}) {
        const auto equal = Made(m, IntensityLaw::linearAcceleration, SharpnessLaw::equalSensation, mode);
        for (bool continuous : {false, true}) {
            for (int intensity : {100, 50}) {
                double lo = INFINITY, hi = -INFINITY, fullLo = INFINITY, fullHi = -INFINITY;
                for (int sharpness = 0; sharpness <= 100; sharpness += 3) {
                    const double level = qvx_bringup::feltStrength(*equal, m, continuous,
                                                                   intensity, sharpness)
                                             .sensationLevelDb;
                    lo = std::min(lo, level);
                    hi = std::max(hi, level);
                    if (mode == TransientMode::frequency && intensity == 100) {
                        const double f =
                            qvx_bringup::feltStrength(*full, m, continuous, 100, sharpness)
                                .sensationLevelDb;
                        fullLo = std::min(fullLo, f);
                        fullHi = std::max(fullHi, f);
                    }
                }
                SCOPED_TRACE(std::string(continuous ? "continuous" : "click") + " at " +
                             std::to_string(intensity) + " %" +
                             (mode == TransientMode::bank ? ", bank mode" : ""));
                EXPECT_LT(hi - lo, 1.5) << lo << " to " << hi << " dB";
                if (mode == TransientMode::frequency && intensity == 100) {
                    EXPECT_GT(fullHi - fullLo, 3.0);
                    EXPECT_NEAR(lo, fullLo, 1.0);
                }
            }
        }
    }
}

// Under the held law a continuous event at full intensity gets the full
// drive's output at every sharpness, while a low intensity is felt alike
// across sharpness (within the equal law's 1.5 dB band), where full drive
// spreads it by the motor's resonance.
TEST_P(MotorLaws, HeldLawKeepsFullOutputAndHoldsLowerLevelsAlike) {
    const LmpPara m = motor();
    const auto full = Made(m, IntensityLaw::squareAcceleration, SharpnessLaw::fullDrive);
    const auto held = Made(m, IntensityLaw::squareAcceleration, SharpnessLaw::heldTarget);
    double lo = INFINITY, hi = -INFINITY, fullLo = INFINITY, fullHi = -INFINITY;
    for (int sharpness = 0; sharpness <= 100; sharpness += 10) {
        const double top = qvx_bringup::feltStrength(*held, m, true, 100, sharpness).sensationLevelDb;
        EXPECT_NEAR(top, qvx_bringup::feltStrength(*full, m, true, 100, sharpness).sensationLevelDb, 0.5)
            << sharpness << " % sharpness";
        const double low = qvx_bringup::feltStrength(*held, m, true, 20, sharpness).sensationLevelDb;
        const double fullLow = qvx_bringup::feltStrength(*full, m, true, 20, sharpness).sensationLevelDb;
        lo = std::min(lo, low);
        hi = std::max(hi, low);
        fullLo = std::min(fullLo, fullLow);
        fullHi = std::max(fullHi, fullLow);
    }
    EXPECT_LT(hi - lo, 1.5) << lo << " to " << hi << " dB";
    EXPECT_GT(fullHi - fullLo, 3.0);
}

INSTANTIATE_TEST_SUITE_P(ThreeMotors, MotorLaws, testing::Values(0, 1, 2),
                         [](const testing::TestParamInfo<int> &info) {
                             return BringUpMotors().at(static_cast<size_t>(info.param)).name;
                         });

// The published curve at its own points, between them linearly in Hz, and
// held at its ends.
TEST(FeltStrength, DetectionThresholdFollowsThePublishedCurve) {
    const struct {
        double hz, db;
    } cases[] = {{100, -31.90}, {250, -28.98}, {400, -19.81}, {225, -30.35 + (-28.98 + 30.35) * 10 / 35},
                 {350, -23.31}, {0.1, -97.81}, {1000, -19.81}};
    for (const auto &c : cases) {
        EXPECT_NEAR(qvx_bringup::detectionThresholdDb(c.hz), c.db, 1e-9) << c.hz << " Hz";
    }
}

}  // namespace
}  // namespace qvxbringuptest
