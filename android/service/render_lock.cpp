#include "android/service/render_lock.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace qvx_android {

namespace {

std::mutex &libraryMutex() {
    static std::mutex m;
    return m;
}

std::atomic<int32_t> rendersRunning{0};
std::atomic<int32_t> rendersPeak{0};

}  // namespace

std::vector<float> renderLocked(const Clip &clip, const DevPara &profile, const LmpPara &motor) {
    if (clip.events.empty()) return {};
    LibraryClip record = toLibraryClip(clip);
    std::vector<float> drive(static_cast<std::size_t>(Vib_MoveX_OutputLength(&record.para)), 0.0f);
    if (drive.empty()) return drive;
    std::lock_guard<std::mutex> lock(libraryMutex());
    const int32_t running = rendersRunning.fetch_add(1) + 1;
    int32_t peak = rendersPeak.load();
    while (running > peak && !rendersPeak.compare_exchange_weak(peak, running)) {
    }
    Vib_MoveX_Algo(&record.para, &profile, &motor, drive.data());
    rendersRunning.fetch_sub(1);
    return drive;
}

int32_t peakConcurrentRenders() { return rendersPeak.load(); }

}  // namespace qvx_android
