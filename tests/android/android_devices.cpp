#include "android_devices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "bringup/motor_make.h"
#include "tests/bringup/bringup_motors.h"
#include "bringup/profile_make.h"
#include "android/device/vibrator_make.h"
#include "sim/metrics/envelope.h"
#ifdef QVX_ANDROID_TEST_DEFAULT_ACTUATOR
#include "toolkit/device/default_actuator.h"
#endif

namespace qvxandroidtest {

namespace {

Device make(const std::string &name, const LmpPara &motor, std::shared_ptr<DevPara> profile) {
    // A map every 2 % of sharpness: half the measuring, and the claims at
    // frequencies between its entries still hold.
    qvx_android::VibratorOptions options;
    options.mapStepPercent = 2;
    qvx_android::Outcome<qvx_android::Vibrator> v =
        qvx_android::makeVibrator(*profile, motor, options);
    if (!v.ok()) throw std::runtime_error(name + ": " + v.refusal.message);
    // The profile is moved only here, after makeVibrator has read it.
    return {name, motor, std::move(profile), *v.value};
}

}  // namespace

const std::vector<Device> &Devices() {
    // A static local, so references into the vector stay valid for later callers. If a device is
    // refused, make throws, the static stays unset and the next call tries again.
    static const std::vector<Device> devices = [] {
        std::vector<Device> d;
#ifdef QVX_ANDROID_TEST_DEFAULT_ACTUATOR
        d.push_back(make("default_actuator", qvx_toolkit::defaultMotor(),
                         std::shared_ptr<DevPara>(qvx_toolkit::defaultProfile().release())));
#endif
        for (const auto &[name, sheet] :
             {std::pair{"z_axis_150", qvxbringuptest::ZAxis150Datasheet()},
              std::pair{"x_axis_240", qvxbringuptest::XAxis240Datasheet()}}) {
#ifdef QVX_ANDROID_TEST_ONE_MOTOR
            if (std::string(name) != "z_axis_150") continue;
#endif
            const LmpPara motor = qvx_bringup::makeMotor(sheet).record;
            d.push_back(make(name, motor, qvx_bringup::makeProfile(motor)));
        }
        return d;
    }();
    return devices;
}

std::vector<std::string> DeviceNames() {
    std::vector<std::string> names;
#ifdef QVX_ANDROID_TEST_DEFAULT_ACTUATOR
    names.push_back("default_actuator");
#endif
    // Names and switches must match those in Devices(), or DeviceNamed throws for a name listed
    // here.
    names.push_back("z_axis_150");
#ifndef QVX_ANDROID_TEST_ONE_MOTOR
    names.push_back("x_axis_240");
#endif
    return names;
}

const Device &DeviceNamed(const std::string &name) {
    for (const Device &d : Devices()) {
        if (d.name == name) return d;
    }
    throw std::runtime_error("no device " + name);
}

Played Play(const Device &d, const qvx_android::Clip &clip, int32_t untilMs) {
    Played p;
    p.rate = clip.fs;
    p.drive = qvx_android::renderClip(clip, *d.profile, d.motor);
    if (untilMs > 0) {
        p.drive.resize(std::min(p.drive.size(), static_cast<std::size_t>(untilMs) * clip.fs / 1000));
    }
    p.simulation = qvx_sim::simulate(p.drive, clip.fs, d.motor, {}, {0});
    p.envelopeG = qvx_sim::hilbertEnvelope(p.simulation.trace.deviceAccelerationG);
    return p;
}

double PeakTimeS(const Played &p) {
    const auto peak = std::max_element(p.envelopeG.begin(), p.envelopeG.end());
    return static_cast<double>(peak - p.envelopeG.begin()) / p.simulation.trace.rate;
}

double DominantFrequencyHz(const Played &p) {
    const std::vector<float> &a = p.simulation.trace.deviceAccelerationG;
    const double peak = *std::max_element(p.envelopeG.begin(), p.envelopeG.end());
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t n = 1; n < a.size() && n < p.envelopeG.size(); ++n) {
        if (p.envelopeG[n] < 0.5 * peak) continue;
        if ((a[n - 1] < 0) != (a[n] < 0)) {
            // Linear interpolation between the two samples: -1 followed by 3 crosses a quarter of
            // a step after n - 1. The signs differ, so the divisor is not zero.
            const double t = (n - 1 + a[n - 1] / (a[n - 1] - a[n])) / p.simulation.trace.rate;
            if (first < 0) first = t;
            last = t;
            ++crossings;
        }
    }
    // Crossings are half a cycle apart: 5 of them over 0.01 s are 4 half cycles, 200 Hz. Fewer
    // than two give no interval, hence 0.
    return crossings > 1 ? (crossings - 1) / (2.0 * (last - first)) : 0.0;
}

}  // namespace qvxandroidtest
