#include "android/service/recording_sink.h"

namespace qvx_android {

void RecordingSink::write(const float *samples, std::size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto free = [&] {
        return holdAt_ < 0 || static_cast<int64_t>(samples_.size()) < holdAt_;
    };
    if (!free()) {
        held_ = true;
        changed_.notify_all();
        changed_.wait(lock, free);
        held_ = false;
    }
    samples_.insert(samples_.end(), samples, samples + count);
}

void RecordingSink::stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stops_.push_back(static_cast<int64_t>(samples_.size()));
}

int64_t RecordingSink::clock() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int64_t>(samples_.size());
}

std::vector<float> RecordingSink::samples() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return samples_;
}

std::vector<int64_t> RecordingSink::stops() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stops_;
}

void RecordingSink::holdAt(int64_t sample) {
    std::lock_guard<std::mutex> lock(mutex_);
    holdAt_ = sample;
    changed_.notify_all();
}

int64_t RecordingSink::waitUntilHeld(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!changed_.wait_for(lock, limit, [&] { return held_; })) return -1;
    return static_cast<int64_t>(samples_.size());
}

void RecordingSink::release() {
    std::lock_guard<std::mutex> lock(mutex_);
    holdAt_ = -1;
    changed_.notify_all();
}

}  // namespace qvx_android
