// A sink that keeps every sample it takes, on a clock of its own: sample i
// plays at i / rate, so a test reads the timing of what a service did from
// the recording, however fast or slow the machine ran it. It can hold the
// service at a chosen sample, to make a call at that instant.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "android/service/sink.h"

namespace qvx_android {

class RecordingSink : public Sink {
public:
    void write(const float *samples, std::size_t count) override;
    void drain() override {}
    void stop() override;

    int64_t clock() const;               // samples taken so far
    std::vector<float> samples() const;  // everything taken; index = time
    std::vector<int64_t> stops() const;  // the clock at each stop()

    // A write that would start at or after `sample` waits until release()
    // (or a later holdAt); waitUntilHeld returns the clock where it waits,
    // or -1 when no write arrived within the limit.
    void holdAt(int64_t sample);
    int64_t waitUntilHeld(std::chrono::milliseconds limit = std::chrono::seconds(60));
    void release();

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<float> samples_;
    std::vector<int64_t> stops_;
    int64_t holdAt_ = -1;
    bool held_ = false;
};

}  // namespace qvx_android
