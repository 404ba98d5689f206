// A vibrator service's start and its file reader: loading a saved Vibrator
// record (key included) against measuring the device, and reading a large
// vibration file.
#include <benchmark/benchmark.h>

#include <string>

#include "android/device/vibrator_make.h"
#include "android/device/vibrator_record.h"
#include "android/xml/vibration_document.h"
#include "toolkit/android/built_in/embedded_vibrator.h"
#include "toolkit/device/default_actuator.h"

namespace {

void BM_LoadVibratorRecord(benchmark::State &state) {
    const LmpPara motor = qvx_toolkit::defaultMotor();
    const qvx_toolkit::ProfilePtr profile = qvx_toolkit::defaultProfile();
    for (auto _ : state) {
        const auto v = qvx_android::loadVibratorRecord(
            qvx_toolkit::kEmbeddedVibrator, qvx_toolkit::kEmbeddedVibratorBytes,
            qvx_android::recordKeyOf(*profile, motor, 24000));
        if (!v.ok()) state.SkipWithError(v.refusal.message.c_str());
        benchmark::DoNotOptimize(v.value->strongestFrequencyHz);
    }
}
BENCHMARK(BM_LoadVibratorRecord)->Unit(benchmark::kMicrosecond);

void BM_MeasureVibrator(benchmark::State &state) {
    const LmpPara motor = qvx_toolkit::defaultMotor();
    const qvx_toolkit::ProfilePtr profile = qvx_toolkit::defaultProfile();
    for (auto _ : state) {
        const auto v = qvx_android::makeVibrator(*profile, motor, {});
        benchmark::DoNotOptimize(v.value->strongestFrequencyHz);
    }
}
BENCHMARK(BM_MeasureVibrator)->Unit(benchmark::kMillisecond)->Iterations(3);

// A waveform of state.range(0) entries, one per line.
void BM_ReadVibrationXml(benchmark::State &state) {
    std::string text = "<vibration-effect><waveform-effect>\n";
    for (int64_t i = 0; i < state.range(0); ++i) {
        text += "<waveform-entry durationMs=\"1\" amplitude=\"9\"/>\n";
    }
    text += "</waveform-effect></vibration-effect>\n";
    for (auto _ : state) {
        const qvx_android::XmlReading r = qvx_android::readVibrationXml(text);
        if (!r.document) state.SkipWithError(r.problem.message.c_str());
        benchmark::DoNotOptimize(r.document->effects.size());
    }
}
BENCHMARK(BM_ReadVibrationXml)->Arg(16000)->Arg(99998)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
