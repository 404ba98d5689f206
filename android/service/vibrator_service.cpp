#include "android/service/vibrator_service.h"

#include <cmath>
#include <string>
#include <utility>

#include "android/core/calls.h"
#include "android/service/drive_stream.h"

namespace qvx_android {

namespace {

template <class T>
Outcome<T> unsupportedWithout(const Vibrator &v, int32_t capability, const char *call) {
    if ((v.capabilities & capability) != 0) return Outcome<T>::of(T{});
    return Outcome<T>::refused(RefusalKind::unsupportedOperation, call,
                               std::string(call) + ": the device does not support it");
}

}  // namespace

VibratorService::VibratorService(Vibrator vibrator, const DevPara &profile, const LmpPara &motor,
                                 Sink &sink, ServiceOptions options)
    : vibrator_(std::move(vibrator)),
      profile_(profile),
      motor_(motor),
      sink_(sink),
      options_(options) {
    if (options_.bufferSamples == 0) options_.bufferSamples = 1;
    worker_ = std::thread([this] { run(); });
}

VibratorService::~VibratorService() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void VibratorService::start(Plan plan, Callback callback) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (pending_) unplayed_.push_back(std::move(pending_->callback));
        pending_ = std::make_unique<Request>(Request{std::move(plan), std::move(callback)});
    }
    wake_.notify_all();
}

Outcome<bool> VibratorService::on(int32_t timeoutMs, Callback callback) {
    Outcome<Plan> plan = planOn(vibrator_, timeoutMs);
    if (!plan.ok()) return Outcome<bool>::from(plan);
    start(std::move(*plan.value), std::move(callback));
    return Outcome<bool>::of(true);
}

Outcome<bool> VibratorService::off() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (pending_) unplayed_.push_back(std::move(pending_->callback));
        pending_.reset();
        stopRequested_ = true;
    }
    wake_.notify_all();
    return Outcome<bool>::of(true);
}

Outcome<bool> VibratorService::setAmplitude(float amplitude) {
    Outcome<bool> able = unsupportedWithout<bool>(vibrator_, CAP_AMPLITUDE_CONTROL, "setAmplitude");
    if (!able.ok()) return able;
    const Outcome<float> checked = qvx_android::setAmplitude(amplitude);
    if (!checked.ok()) return Outcome<bool>::from(checked);
    std::lock_guard<std::mutex> lock(mutex_);
    amplitude_ = *checked.value;
    ++amplitudeVersion_;
    return Outcome<bool>::of(true);
}

Outcome<int32_t> VibratorService::perform(Effect effect, EffectStrength strength,
                                          Callback callback) {
    Outcome<Plan> plan = planPerform(vibrator_, effect, strength);
    if (!plan.ok()) return Outcome<int32_t>::from(plan);
    const int32_t lengthMs = static_cast<int32_t>(plan.value->lengthMs);
    start(std::move(*plan.value), std::move(callback));
    return Outcome<int32_t>::of(lengthMs);
}

Outcome<bool> VibratorService::compose(const std::vector<CompositeEffect> &composite,
                                       Callback callback) {
    Outcome<bool> able = unsupportedWithout<bool>(vibrator_, CAP_COMPOSE_EFFECTS, "compose");
    if (!able.ok()) return able;
    Outcome<Plan> plan = planCompose(vibrator_, composite);
    if (!plan.ok()) return Outcome<bool>::from(plan);
    start(std::move(*plan.value), std::move(callback));
    return Outcome<bool>::of(true);
}

Outcome<bool> VibratorService::composePwle(const std::vector<PrimitivePwle> &composite,
                                           Callback callback) {
    Outcome<bool> able =
        unsupportedWithout<bool>(vibrator_, CAP_COMPOSE_PWLE_EFFECTS, "composePwle");
    if (!able.ok()) return able;
    Outcome<Plan> plan = planPwle(vibrator_, composite);
    if (!plan.ok()) return Outcome<bool>::from(plan);
    start(std::move(*plan.value), std::move(callback));
    return Outcome<bool>::of(true);
}

Outcome<bool> VibratorService::composePwleV2(const CompositePwleV2 &composite, Callback callback) {
    Outcome<bool> able =
        unsupportedWithout<bool>(vibrator_, CAP_COMPOSE_PWLE_EFFECTS_V2, "composePwleV2");
    if (!able.ok()) return able;
    Outcome<Plan> plan = planPwleV2(vibrator_, composite);
    if (!plan.ok()) return Outcome<bool>::from(plan);
    start(std::move(*plan.value), std::move(callback));
    return Outcome<bool>::of(true);
}

void VibratorService::run() {
    std::unique_ptr<DriveStream> playing;
    Callback playingDone;
    uint64_t amplitudeSeen = 0;
    std::vector<float> buffer(options_.bufferSamples);
    auto finishPlaying = [&] {
        playing.reset();
        Callback done = std::move(playingDone);
        playingDone = {};
        if (done) done();
    };
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (!playing) {
            wake_.wait(lock, [&] { return quit_ || pending_ || !unplayed_.empty(); });
        }
        std::deque<Callback> unplayed;
        unplayed.swap(unplayed_);
        std::unique_ptr<Request> request = std::move(pending_);
        const bool quit = quit_;
        const bool stop = stopRequested_ || request || quit;
        stopRequested_ = false;
        const float amplitude = amplitude_;
        const uint64_t amplitudeVersion = amplitudeVersion_;
        lock.unlock();

        for (Callback &c : unplayed) {
            if (c) c();
        }
        if (stop && playing) {
            sink_.stop();
            finishPlaying();
        }
        if (quit) {
            if (request && request->callback) request->callback();
            // Calls that callbacks make while the service closes do not
            // play, and are still called back once.
            for (;;) {
                std::deque<Callback> late;
                {
                    std::lock_guard<std::mutex> relock(mutex_);
                    late.swap(unplayed_);
                    if (pending_) late.push_back(std::move(pending_->callback));
                    pending_.reset();
                }
                if (late.empty()) return;
                for (Callback &c : late) {
                    if (c) c();
                }
            }
        }
        if (request) {
            playing = std::make_unique<DriveStream>(std::move(request->plan), profile_, motor_,
                                                    vibrator_.rate, mapLowestHz(vibrator_));
            playingDone = std::move(request->callback);
            if (playing->plan().followsAmplitude) playing->setGain(amplitude, 0);
            amplitudeSeen = amplitudeVersion;
        }
        if (playing) {
            if (playing->plan().followsAmplitude && amplitudeVersion != amplitudeSeen) {
                const auto period = static_cast<int64_t>(
                    std::ceil(vibrator_.rate / std::max(playing->plan().carrierHz, 1.0)));
                playing->setGain(amplitude, period);
                amplitudeSeen = amplitudeVersion;
            }
            const std::size_t n = playing->fill(buffer.data(), buffer.size());
            if (n > 0) sink_.write(buffer.data(), n);
            if (playing->done()) {
                sink_.drain();
                finishPlaying();
            }
        }
        lock.lock();
    }
}

}  // namespace qvx_android
