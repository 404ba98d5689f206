// A vibrator service's calls, played: each call is checked and translated
// on the caller's thread (microseconds) and returns; one worker thread per
// service renders it through the library (one render at a time in the
// process) and writes it to the sink buffer by buffer. Any thread may call
// at any time.
//
// Timing, in the sink's buffers: a call's callback fires once its last
// sample has been taken by the sink and drained, so within one buffer of
// the call's length; off() stops within one buffer and the stopped call's
// callback still fires, exactly once; a new call while one plays stops it
// the same way first. setAmplitude changes a running on() from the next
// buffer, over one period of its carrier. Callbacks run on the worker
// thread, without the service's lock held: they may call the service.
#pragma once

#include <quorvantelix.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "android/core/outcome.h"
#include "android/core/vibrator.h"
#include "android/hal/vibrator_types.h"
#include "android/service/effect_plan.h"
#include "android/service/sink.h"

namespace qvx_android {

struct ServiceOptions {
    // Samples per write to the sink: the granularity of off(), setAmplitude
    // and the callbacks (120 is 5 ms at 24000 Hz).
    std::size_t bufferSamples = 120;
};

class VibratorService {
public:
    using Callback = std::function<void()>;

    // The Vibrator must have been made for this profile and motor at the
    // sink's rate (vibrator.rate). The sink outlives the service.
    VibratorService(Vibrator vibrator, const DevPara &profile, const LmpPara &motor, Sink &sink,
                    ServiceOptions options = {});
    // Stops what plays (its callback fires) and joins the worker.
    ~VibratorService();
    VibratorService(const VibratorService &) = delete;
    VibratorService &operator=(const VibratorService &) = delete;

    const Vibrator &vibrator() const { return vibrator_; }
    int32_t getCapabilities() const { return vibrator_.capabilities; }

    Outcome<bool> on(int32_t timeoutMs, Callback callback = {});
    Outcome<bool> off();
    // (0, 1]; kept for the next on() when none plays.
    Outcome<bool> setAmplitude(float amplitude);
    // Returns the effect's length in ms, as the interface's perform does.
    Outcome<int32_t> perform(Effect effect, EffectStrength strength, Callback callback = {});
    Outcome<bool> compose(const std::vector<CompositeEffect> &composite, Callback callback = {});
    Outcome<bool> composePwle(const std::vector<PrimitivePwle> &composite,
                              Callback callback = {});
    Outcome<bool> composePwleV2(const CompositePwleV2 &composite, Callback callback = {});

private:
    struct Request {
        Plan plan;
        Callback callback;
    };

    void start(Plan plan, Callback callback);
    void run();

    Vibrator vibrator_;
    DevPara profile_;
    LmpPara motor_;
    Sink &sink_;
    ServiceOptions options_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::unique_ptr<Request> pending_;
    std::deque<Callback> unplayed_;  // replaced before they started: still called back
    bool stopRequested_ = false;
    bool quit_ = false;
    float amplitude_ = 1.0f;
    uint64_t amplitudeVersion_ = 0;

    std::thread worker_;
};

}  // namespace qvx_android
