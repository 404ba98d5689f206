// A vibrator service's start and one call, from the installed tree: load the
// device's profile and motor (the binary blocks `profile build` and `motor
// build` write) and the Vibrator record `android record` saved at bring-up,
// start the service on a sink, compose, and wait for onComplete.
//
//   play_service PROFILE.bin MOTOR.bin DEVICE.vibrator
#include <quorvantelix.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "android/device/vibrator_record.h"
#include "android/service/recording_sink.h"
#include "android/service/vibrator_service.h"

namespace {

std::vector<uint8_t> readFile(const char *path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The blocks are the records' little-endian words: on a little-endian
// device, the records' bytes.
template <class Record>
bool readRecord(const char *path, Record &record) {
    const std::vector<uint8_t> bytes = readFile(path);
    if (bytes.size() != sizeof(Record)) return false;
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<uint8_t *>(&record));
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PROFILE.bin MOTOR.bin DEVICE.vibrator\n", argv[0]);
        return 2;
    }
    auto profile = std::make_unique<DevPara>();  // 176 KB: not on the stack
    LmpPara motor{};
    if (!readRecord(argv[1], *profile) || !readRecord(argv[2], motor)) {
        std::fprintf(stderr, "%s or %s: not a profile and motor block\n", argv[1], argv[2]);
        return 2;
    }
    // Service start: the saved answers, in microseconds, or a refusal
    // naming the record when it was made for other files.
    const std::vector<uint8_t> saved = readFile(argv[3]);
    const auto vibrator = qvx_android::loadVibratorRecord(
        saved.data(), saved.size(), qvx_android::recordKeyOf(*profile, motor, 24000));
    if (!vibrator.ok()) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[3], vibrator.refusal.field.c_str(),
                     vibrator.refusal.message.c_str());
        return 2;
    }

    // On a device the sink hands each buffer to the amplifier's driver.
    qvx_android::RecordingSink sink;
    qvx_android::VibratorService service(*vibrator.value, *profile, motor, sink);

    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    using qvx_android::CompositePrimitive;
    const auto accepted = service.compose(
        {{0, CompositePrimitive::CLICK, 1.0f}, {50, CompositePrimitive::QUICK_RISE, 0.5f}}, [&] {
            std::lock_guard<std::mutex> lock(m);
            done = true;
            cv.notify_all();
        });
    if (!accepted.ok()) {
        // The service answers EX_ILLEGAL_ARGUMENT or EX_UNSUPPORTED_OPERATION.
        std::fprintf(stderr, "%s: %s\n", accepted.refusal.field.c_str(),
                     accepted.refusal.message.c_str());
        return 1;
    }
    std::unique_lock<std::mutex> lock(m);
    if (!cv.wait_for(lock, std::chrono::seconds(30), [&] { return done; })) return 1;
    std::printf("composition: %lld samples, then onComplete\n",
                static_cast<long long>(sink.clock()));
    return sink.clock() > 0 ? 0 : 1;
}
