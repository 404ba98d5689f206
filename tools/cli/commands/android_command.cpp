#include "tools/cli/commands/android_command.h"

#include <cstdio>
#include <memory>
#include <string>

#include "toolkit/android/android_clips.h"
#include "toolkit/clip/clip.h"
#include "tools/cli/commands/common_options.h"
#include "toolkit/device/device_files.h"
#include "toolkit/output/output_files.h"

namespace qvx_toolkit::cli {

namespace {

struct InfoArgs {
    DeviceArgs device;
    int rate = kDefaultRate;
    std::string json;  // "-" also when --json is given without a file
};

int runInfo(const InfoArgs &a) {
    checkOutputs({a.json}, {a.device.profile, a.device.motor});
    const Device device = loadDeviceFor(a.device);
    const qvx_android::Vibrator v = vibratorFor(*device.profile, device.motor, a.rate);
    const json info = androidInfoJson(v);
    StagedOutputs outputs({a.device.profile, a.device.motor});
    if (!a.json.empty()) {
        outputs.add(a.json, [&](OutputSink &out) { out.write(dumpReadable(info)); });
    }
    outputs.commit();
    std::FILE *text = textStreamFor({a.json});
    std::fprintf(text, "device: %s\n", deviceLine(device).c_str());
    std::fprintf(text, "resonant frequency %.2f Hz, Q %.2f\n", v.resonantFrequencyHz, v.qFactor);
    std::fprintf(text, "frequencies %.2f to %.2f Hz, strongest %.2f Hz at %.3f g peak\n",
                 qvx_android::mapLowestHz(v), qvx_android::mapHighestHz(v),
                 v.strongestFrequencyHz, qvx_android::mapMaxAccelerationG(v));
    std::fprintf(text, "primitive durations (ms):");
    for (const auto &[name, ms] : info["primitiveDurationsMs"].items()) {
        std::fprintf(text, " %s %d", name.c_str(), ms.get<int>());
    }
    std::fprintf(text, "\ncomposition: at most %d primitives, delays up to %d ms\n",
                 v.limits.compositionSizeMax, v.limits.compositionDelayMaxMs);
    std::fprintf(text, "PWLE v2: at most %d points of %d to %d ms\n",
                 v.limits.pwleV2CompositionSizeMax, v.limits.pwleV2PrimitiveDurationMinMs,
                 v.limits.pwleV2PrimitiveDurationMaxMs);
    return 0;
}

}  // namespace

Command addAndroidCommand(CLI::App &app) {
    auto a = std::make_shared<InfoArgs>();
    auto *android =
        app.add_subcommand("android", "the device as an Android vibrator service sees it");
    android->require_subcommand(1);
    auto *info = android->add_subcommand(
        "info", "capabilities, resonance, Q, primitive durations, limits and the frequency map");
    addDeviceOptions(*info, a->device);
    addRangedOption(*info, "--rate", a->rate, "output rate", kMinRate, kMaxRate, "Hz", "24000")
        ->check(inRange(kMinRate, kMaxRate));
    // --json alone writes to standard output.
    addJsonOption(*info, a->json, "the answers, with the interface's names")
        ->expected(0, 1)
        ->default_str("-");
    return {info, [a] { return runInfo(*a); }};
}

}  // namespace qvx_toolkit::cli
