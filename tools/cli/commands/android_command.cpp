#include "commands/android_command.h"

#include <cstdio>
#include <memory>
#include <string>

#include "android/android_clips.h"
#include "clip/clip.h"
#include "clip/input_error.h"
#include "device/device_files.h"
#include "hal/vibrator_names.h"

namespace qvx_cli {

namespace {

struct InfoArgs {
    std::string profile, motor;
    std::optional<int> rate;
    bool json = false;
};

int runInfo(const InfoArgs &a) {
    using namespace qvx_toolkit;
    if (a.rate && (*a.rate < kMinRate || *a.rate > kMaxRate)) {
        throw InputError("--rate: " + std::to_string(*a.rate) + " is out of range; valid range " +
                         std::to_string(kMinRate) + " to " + std::to_string(kMaxRate) + " (Hz)");
    }
    const Device device = loadDevice(a.profile, a.motor);
    const qvx_android::Vibrator v =
        vibratorFor(*device.profile, device.motor, a.rate ? *a.rate : kDefaultRate);
    const json info = androidInfoJson(v);
    if (a.json) {
        std::printf("%s\n", dumpReadable(info).c_str());
        return 0;
    }
    std::printf("device: %s, %s\n", device.profileName.c_str(), device.motorName.c_str());
    std::printf("resonant frequency %.2f Hz, Q %.2f\n", v.resonantFrequencyHz, v.qFactor);
    std::printf("frequencies %.2f to %.2f Hz, strongest %.2f Hz at %.3f g peak\n",
                qvx_android::mapLowestHz(v), qvx_android::mapHighestHz(v), v.strongestFrequencyHz,
                qvx_android::mapMaxAccelerationG(v));
    std::printf("primitive durations (ms):");
    for (const auto &[name, ms] : info["primitiveDurationsMs"].items()) {
        std::printf(" %s %d", name.c_str(), ms.get<int>());
    }
    std::printf("\ncomposition: at most %d primitives, delays up to %d ms\n",
                v.limits.compositionSizeMax, v.limits.compositionDelayMaxMs);
    std::printf("PWLE v2: at most %d points of %d to %d ms\n", v.limits.pwleV2CompositionSizeMax,
                v.limits.pwleV2PrimitiveDurationMinMs, v.limits.pwleV2PrimitiveDurationMaxMs);
    return 0;
}

}  // namespace

Command addAndroidCommand(CLI::App &app) {
    auto a = std::make_shared<InfoArgs>();
    auto *android = app.add_subcommand("android", "the device as an Android vibrator service sees it");
    android->require_subcommand(1);
    auto *info = android->add_subcommand(
        "info", "capabilities, resonance, Q, primitive durations, limits and the frequency map");
    info->add_option("-p,--profile", a->profile, "device profile (default: built-in)");
    info->add_option("-m,--motor", a->motor, "motor record (default: built-in)");
    info->add_option("--rate", a->rate, "output rate in Hz (default 24000)");
    info->add_flag("--json", a->json, "print JSON with the interface's names");
    return {info, [a] { return runInfo(*a); }};
}

}  // namespace qvx_cli
