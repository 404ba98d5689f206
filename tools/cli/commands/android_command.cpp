#include "tools/cli/commands/android_command.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/android/android_clips.h"
#include "android/core/perception.h"
#include "android/device/vibrator_record.h"
#include "toolkit/clip/input_error.h"
#include "toolkit/clip/json_input.h"
#include "toolkit/clip/clip.h"
#include "tools/cli/commands/common_options.h"
#include "toolkit/device/device_files.h"
#include "toolkit/output/output_files.h"

namespace qvx_toolkit::cli {

namespace {

struct InfoArgs {
    DeviceArgs device;
    int rate = kDefaultRate;
    std::string json;      // "-" also when --json is given without a file
    std::string vibrator;  // a saved record to answer from
};

struct RecordArgs {
    DeviceArgs device;
    int rate = kDefaultRate;
    std::string output;
};

std::string deviceFiles(const DeviceArgs &d) {
    return (d.profile.empty() ? std::string("the built-in profile") : d.profile) + " and " +
           (d.motor.empty() ? std::string("the built-in motor") : d.motor);
}

qvx_android::Vibrator savedVibrator(const std::string &path, const DeviceArgs &files,
                                    const Device &device, int rate) {
    const std::string bytes = readFileBytes(path);
    const auto v = qvx_android::loadVibratorRecord(
        reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(),
        qvx_android::recordKeyOf(*device.profile, device.motor, rate));
    if (!v.ok()) {
        throw InputError(path + ": " + v.refusal.field + ": " + v.refusal.message +
                         (v.refusal.field == "record" ? "" : " (given " + deviceFiles(files) + ")"));
    }
    return *v.value;
}

int runRecord(const RecordArgs &a) {
    checkOutputs({a.output}, {a.device.profile, a.device.motor});
    const Device device = loadDeviceFor(a.device);
    const qvx_android::Vibrator v = vibratorFor(*device.profile, device.motor, a.rate);
    const std::vector<uint8_t> record = qvx_android::saveVibratorRecord(
        v, qvx_android::recordKeyOf(*device.profile, device.motor, a.rate));
    StagedOutputs outputs({a.device.profile, a.device.motor});
    outputs.add(a.output, [&](OutputSink &out) { out.write(record.data(), record.size()); });
    outputs.commit();
    std::fprintf(textStreamFor({a.output}), "vibrator record for %s at %d Hz: %zu bytes\n",
                 deviceLine(device).c_str(), a.rate, record.size());
    return 0;
}

int runInfo(const InfoArgs &a) {
    checkOutputs({a.json}, {a.device.profile, a.device.motor, a.vibrator});
    const Device device = loadDeviceFor(a.device);
    const qvx_android::Vibrator v = a.vibrator.empty()
                                        ? vibratorFor(*device.profile, device.motor, a.rate)
                                        : savedVibrator(a.vibrator, a.device, device, a.rate);
    const json info = androidInfoJson(v);
    StagedOutputs outputs({a.device.profile, a.device.motor});
    if (!a.json.empty()) {
        outputs.add(a.json, [&](OutputSink &out) { out.write(dumpReadable(info)); });
    }
    outputs.commit();
    std::FILE *text = textStreamFor({a.json});
    std::fprintf(text, "device: %s\n", deviceLine(device).c_str());
    std::fprintf(text, "resonant frequency %.2f Hz, Q %.2f\n", v.resonantFrequencyHz, v.qFactor);
    // The map is the datasheet's convention: acceleration on the 100 g test jig.
    std::fprintf(text,
                 "frequencies %.2f to %.2f Hz, strongest %.2f Hz at %.3f g peak on a 100 g jig\n",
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
    const json &indistinct = info["indistinctEffects"];
    if (indistinct.empty()) {
        std::fprintf(text, "CLICK, TICK, TEXTURE_TICK: each at least %.1f dB below the one before\n",
                     qvx_android::kDiscriminationDb);
    }
    for (const json &pair : indistinct) {
        std::fprintf(text,
                     "%s and %s cannot be told apart on this motor: %.1f dB apart, under %.1f dB "
                     "(the weaker is as low as it stays clearly felt)\n",
                     pair["weaker"].get<std::string>().c_str(),
                     pair["stronger"].get<std::string>().c_str(), pair["apartDb"].get<double>(),
                     qvx_android::kDiscriminationDb);
    }
    return 0;
}

}  // namespace

std::vector<Command> addAndroidCommands(CLI::App &app) {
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
    info->add_option("--vibrator", a->vibrator,
                     "answer from a record `android record` saved for this profile and motor");

    auto r = std::make_shared<RecordArgs>();
    auto *record = android->add_subcommand(
        "record", "measure the device's answers once (bring-up) and save them for service start");
    addDeviceOptions(*record, r->device);
    addRangedOption(*record, "--rate", r->rate, "output rate", kMinRate, kMaxRate, "Hz", "24000")
        ->check(inRange(kMinRate, kMaxRate));
    record->add_option("-o,--output", r->output, "the record file")->required();
    return {{info, [a] { return runInfo(*a); }}, {record, [r] { return runRecord(*r); }}};
}

}  // namespace qvx_toolkit::cli
