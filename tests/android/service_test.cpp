// The vibrator service played to a recording sink: when each call's samples
// and callback land on the sink's clock, that a single-clip call plays the
// library's drive untouched, that a chained call joins without a step, and
// that off(), setAmplitude and concurrent callers keep their promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>
#include <random>
#include <thread>

#include "android_devices.h"
#include "android/core/calls.h"
#include "android/device/vibrator_make.h"
#include "android/service/effect_plan.h"
#include "android/service/recording_sink.h"
#include "android/service/render_lock.h"
#include "android/service/vibrator_service.h"

namespace qvxandroidtest {
namespace {

using namespace qvx_android;
using namespace std::chrono_literals;

const Device &AnyDevice() { return Devices().back(); }

constexpr int64_t kBuffer = 120;  // the service's default, 5 ms at 24000 Hz

int64_t Samples(const Device &d, double ms) {
    return static_cast<int64_t>(std::llround(ms * d.vibrator.rate / 1000.0));
}

// Callbacks, with the sink's clock when each fired.
struct Callbacks {
    std::mutex m;
    std::condition_variable cv;
    std::vector<int64_t> at;

    VibratorService::Callback make(RecordingSink &sink) {
        return [this, &sink] {
            std::lock_guard<std::mutex> lock(m);
            at.push_back(sink.clock());
            cv.notify_all();
        };
    }
    bool waitFor(std::size_t n, std::chrono::seconds limit = 300s) {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, limit, [&] { return at.size() >= n; });
    }
};

double PeakAbs(const std::vector<float> &x, int64_t from, int64_t to) {
    double p = 0;
    for (int64_t i = std::max<int64_t>(from, 0); i < std::min<int64_t>(to, x.size()); ++i)
        p = std::max(p, std::fabs(double{x[i]}));
    return p;
}

double MaxStep(const std::vector<float> &x, int64_t from, int64_t to) {
    double s = 0;
    for (int64_t i = std::max<int64_t>(from, 1); i < std::min<int64_t>(to, x.size()); ++i)
        s = std::max(s, std::fabs(double{x[i]} - x[i - 1]));
    return s;
}

// The smallest peak of any one-period stretch: a dip where two drives
// out of phase cancel shows here.
double LeastPeriodPeak(const std::vector<float> &x, int64_t from, int64_t to, int64_t period) {
    double least = std::numeric_limits<double>::infinity();
    for (int64_t i = from; i + period <= to; i += std::max<int64_t>(1, period / 8))
        least = std::min(least, PeakAbs(x, i, i + period));
    return least;
}

struct Call {
    const char *name;
    std::function<bool(VibratorService &, VibratorService::Callback)> start;
    std::function<Outcome<Clip>(const Vibrator &)> clip;  // the same call as one clip
};

std::vector<Call> ShortCalls() {
    auto f = [](const Vibrator &v) { return float(v.strongestFrequencyHz); };
    return {
        {"perform CLICK",
         [](auto &s, auto cb) { return s.perform(Effect::CLICK, EffectStrength::STRONG, cb).ok(); },
         [](auto &v) { return perform(v, Effect::CLICK, EffectStrength::STRONG); }},
        {"perform RINGTONE_5",
         [](auto &s, auto cb) { return s.perform(Effect::RINGTONE_5, EffectStrength::MEDIUM, cb).ok(); },
         [](auto &v) { return perform(v, Effect::RINGTONE_5, EffectStrength::MEDIUM); }},
        {"compose",
         [](auto &s, auto cb) {
             return s.compose({{0, CompositePrimitive::CLICK, 1}, {80, CompositePrimitive::SLOW_RISE, 0.5f}}, cb).ok();
         },
         [](auto &v) {
             return compose(v, {{0, CompositePrimitive::CLICK, 1}, {80, CompositePrimitive::SLOW_RISE, 0.5f}});
         }},
        {"on 300 ms", [](auto &s, auto cb) { return s.on(300, cb).ok(); },
         [](auto &v) { return on(v, 300, 1.0f); }},
        {"PWLE",
         [f](auto &s, auto cb) {
             const float hz = f(s.vibrator());
             return s.composePwle({ActivePwle{0, hz, 1, hz, 60}, BrakingPwle{Braking::NONE, 40},
                                   ActivePwle{1, hz, 0, hz, 60}}, cb).ok();
         },
         [f](auto &v) {
             return composePwle(v, {ActivePwle{0, f(v), 1, f(v), 60}, BrakingPwle{Braking::NONE, 40},
                                    ActivePwle{1, f(v), 0, f(v), 60}});
         }},
        {"PWLE v2",
         [f](auto &s, auto cb) {
             const float hz = f(s.vibrator());
             return s.composePwleV2({{{0.8f, hz, 40}, {0.8f, hz, 100}, {0.0f, hz, 40}}}, cb).ok();
         },
         [f](auto &v) { return composePwleV2(v, {{{0.8f, f(v), 40}, {0.8f, f(v), 100}, {0.0f, f(v), 40}}}); }},
    };
}

TEST(Service, ACallThatFitsAClipPlaysTheLibrarysDriveAndCallsBackAtItsEnd) {
    const Device &d = AnyDevice();
    for (const Call &c : ShortCalls()) {
        RecordingSink sink;
        Callbacks done;
        {
            VibratorService service(d.vibrator, *d.profile, d.motor, sink);
            ASSERT_TRUE(c.start(service, done.make(sink))) << c.name;
            ASSERT_TRUE(done.waitFor(1)) << c.name;
        }
        ASSERT_EQ(done.at.size(), 1u) << c.name;
        const Clip clip = *c.clip(d.vibrator).value;
        const int64_t length = (int64_t{clip.playedMs} * d.vibrator.rate + 999) / 1000;
        EXPECT_LE(std::llabs(done.at[0] - length), kBuffer) << c.name;
        const std::vector<float> played = sink.samples();
        const std::vector<float> library = renderClip(clip, *d.profile, d.motor);
        ASSERT_EQ(static_cast<int64_t>(played.size()), length) << c.name;
        EXPECT_TRUE(std::equal(played.begin(), played.end(), library.begin())) << c.name;
        // What the played length leaves out is silence.
        EXPECT_LT(PeakAbs(library, length, library.size()), 1e-3) << c.name;
    }
}

struct LongCall {
    const char *name;
    std::function<bool(VibratorService &, VibratorService::Callback)> start;
    std::function<Outcome<Plan>(const Vibrator &)> plan;
    double lengthMs;
};

// Each advertised limit at its maximum: the most primitives at the longest
// delay, the most PWLE segments and points at the longest duration, and an
// on() past one clip.
std::vector<LongCall> LongCalls(const Vibrator &v) {
    const Limits &l = v.limits;
    const float hz = float(v.strongestFrequencyHz);
    const std::vector<CompositeEffect> clicks(l.compositionSizeMax,
                                              {l.compositionDelayMaxMs, CompositePrimitive::CLICK, 1.0f});
    std::vector<PrimitivePwle> ramps;
    for (int i = 0; i < l.pwleCompositionSizeMax; ++i)
        ramps.push_back(ActivePwle{0.5f, hz * (i % 2 ? 1.1f : 0.9f), 0.5f, hz * (i % 2 ? 0.9f : 1.1f),
                                   l.pwlePrimitiveDurationMaxMs});
    CompositePwleV2 points;
    for (int i = 0; i < l.pwleV2CompositionSizeMax; ++i)
        points.pwlePrimitives.push_back({i % 2 ? 0.6f : 0.9f, hz, l.pwleV2PrimitiveDurationMaxMs});
    const double click = v.sounds[static_cast<int>(Sound::click)].durationMs;
    return {
        {"compose, every limit at its maximum", [clicks](auto &s, auto cb) { return s.compose(clicks, cb).ok(); },
         [clicks](auto &v) { return planCompose(v, clicks); },
         clicks.size() * (l.compositionDelayMaxMs + click)},
        {"PWLE, every limit at its maximum", [ramps](auto &s, auto cb) { return s.composePwle(ramps, cb).ok(); },
         [ramps](auto &v) { return planPwle(v, ramps); },
         double(l.pwleCompositionSizeMax) * l.pwlePrimitiveDurationMaxMs},
        {"PWLE v2, every limit at its maximum", [points](auto &s, auto cb) { return s.composePwleV2(points, cb).ok(); },
         [points](auto &v) { return planPwleV2(v, points); },
         double(l.pwleV2CompositionSizeMax) * l.pwleV2PrimitiveDurationMaxMs},
        {"on 60000 ms", [](auto &s, auto cb) { return s.on(60000, cb).ok(); },
         [](auto &v) { return planOn(v, 60000); }, 60000},
    };
}

TEST(Service, EveryAdvertisedLimitPlaysToItsEndAndJoinsWithoutAStep) {
    const Device &d = AnyDevice();
    const double periodSamples = d.vibrator.rate / mapLowestHz(d.vibrator);
    for (const LongCall &c : LongCalls(d.vibrator)) {
        const Outcome<Plan> plan = c.plan(d.vibrator);
        ASSERT_TRUE(plan.ok()) << c.name << ": " << plan.refusal.message;
        EXPECT_GT(plan.value->segmentCount, 1) << c.name;
        RecordingSink sink;
        Callbacks done;
        {
            VibratorService service(d.vibrator, *d.profile, d.motor, sink);
            ASSERT_TRUE(c.start(service, done.make(sink))) << c.name;
            ASSERT_TRUE(done.waitFor(1)) << c.name;
        }
        ASSERT_EQ(done.at.size(), 1u);
        // Joins are lined up by shifts that keep the whole within half a period.
        EXPECT_NEAR(done.at[0], Samples(d, plan.value->lengthMs), kBuffer + periodSamples) << c.name;
        EXPECT_NEAR(plan.value->lengthMs, c.lengthMs, 50) << c.name;
        const std::vector<float> x = sink.samples();
        for (int64_t k = 0; k < plan.value->segmentCount; ++k) {
            const Segment s = plan.value->segmentAt(k);
            if (!s.continuesPrevious) {
                // A chain cut at a pause: each of its sounds plays where the clip puts it.
                for (const ClipEvent &e : s.clip.events) {
                    if (qvx_clip::isContinuousType(e.type)) continue;
                    const int64_t at = Samples(d, s.startMs + e.start);
                    EXPECT_GT(PeakAbs(x, at, at + Samples(d, 20)), 0.2 * PeakAbs(x, 0, x.size()))
                        << c.name << " segment " << k << " at " << s.startMs + e.start << " ms";
                }
                continue;
            }
            const int64_t h = Samples(d, s.handoverMs);
            const int64_t before = h - Samples(d, 60), steady = h - Samples(d, 20);
            const int64_t after = h + Samples(d, kChainCrossfadeMs + 20);
            const double level = PeakAbs(x, before, steady);
            ASSERT_GT(level, 0.05) << c.name << " join " << k;
            // Each clip is levelled on its own by the library: the two may
            // differ by less than a change in level anyone feels (1.5 dB).
            EXPECT_NEAR(PeakAbs(x, steady, after) / level, 1.0, 0.1) << c.name << " join " << k;
            EXPECT_GT(LeastPeriodPeak(x, steady, after, std::llround(periodSamples)) / level, 0.9)
                << c.name << " join " << k;
            // A click is a step no steady stretch of the drive takes: the
            // drive's own steepest step varies from period to period, so the
            // reference is the 200 ms before the join, not one short window.
            EXPECT_LT(MaxStep(x, steady, after), 1.1 * MaxStep(x, h - Samples(d, 200), steady))
                << c.name << " join " << k;
        }
    }
}

// on(2000) with the sink held at 500 ms, then a call there.
struct HeldOn {
    RecordingSink sink;
    Callbacks done;
    std::unique_ptr<VibratorService> service;
    int64_t heldAt = -1;

    explicit HeldOn(const Device &d, float amplitude = 1.0f) {
        service = std::make_unique<VibratorService>(d.vibrator, *d.profile, d.motor, sink);
        sink.holdAt(Samples(d, 500));
        EXPECT_TRUE(service->setAmplitude(amplitude).ok());
        EXPECT_TRUE(service->on(2000, done.make(sink)).ok());
        heldAt = sink.waitUntilHeld();
        EXPECT_GE(heldAt, Samples(d, 500));
    }
};

TEST(Service, OffStopsWithinOneBufferAndCallsBackOnce) {
    const Device &d = AnyDevice();
    HeldOn run(d);
    ASSERT_TRUE(run.service->off().ok());
    run.sink.release();
    ASSERT_TRUE(run.done.waitFor(1));
    EXPECT_TRUE(run.service->off().ok());  // nothing plays: nothing to call back
    run.service.reset();
    ASSERT_EQ(run.done.at.size(), 1u);
    EXPECT_LE(run.sink.clock(), run.heldAt + kBuffer);
    EXPECT_LE(run.done.at[0], run.heldAt + kBuffer);
    ASSERT_FALSE(run.sink.stops().empty());
}

TEST(Service, SetAmplitudeChangesARunningOnWithinOnePeriodWithoutAClick) {
    const Device &d = AnyDevice();
    HeldOn run(d, 1.0f);
    ASSERT_TRUE(run.service->setAmplitude(0.5f).ok());
    run.sink.release();
    ASSERT_TRUE(run.done.waitFor(1));
    run.service.reset();
    const std::vector<float> x = run.sink.samples();
    const int64_t period = std::llround(std::ceil(d.vibrator.rate / d.vibrator.strongestFrequencyHz));
    const int64_t changed = run.heldAt + kBuffer + period;  // the ramp is over by here
    const double before = PeakAbs(x, run.heldAt - 4 * period, run.heldAt);
    const double after = PeakAbs(x, changed, changed + 4 * period);
    EXPECT_NEAR(after / before, 0.5, 0.02);
    EXPECT_LE(MaxStep(x, run.heldAt, changed), 1.02 * MaxStep(x, run.heldAt - 4 * period, run.heldAt));
    EXPECT_NEAR(run.done.at[0], Samples(d, 2000), kBuffer);
}

TEST(Service, ANewCallStopsThePlayingOneWhichCallsBackOnce) {
    const Device &d = AnyDevice();
    RecordingSink sink;
    Callbacks first, second;
    VibratorService service(d.vibrator, *d.profile, d.motor, sink);
    sink.holdAt(Samples(d, 100));
    ASSERT_TRUE(service.on(1000, first.make(sink)).ok());
    const int64_t heldAt = sink.waitUntilHeld();
    const Outcome<int32_t> click = service.perform(Effect::CLICK, EffectStrength::STRONG, second.make(sink));
    ASSERT_TRUE(click.ok());
    sink.release();
    ASSERT_TRUE(second.waitFor(1));
    ASSERT_TRUE(first.waitFor(1));
    EXPECT_EQ(first.at.size(), 1u);
    EXPECT_LE(first.at[0], heldAt + kBuffer);
    EXPECT_NEAR(second.at[0] - first.at[0], Samples(d, *click.value), kBuffer);
}

TEST(Service, ConcurrentCallersEachGetOneCallbackAndTheLibraryRendersOneClipAtATime) {
    const Device &d = AnyDevice();
    RecordingSink sinks[2];
    std::atomic<int> accepted{0}, calledBack{0};
    {
        VibratorService first(d.vibrator, *d.profile, d.motor, sinks[0]);
        VibratorService second(d.vibrator, *d.profile, d.motor, sinks[1]);
        std::vector<std::thread> callers;
        for (int t = 0; t < 6; ++t) {
            callers.emplace_back([&, t] {
                std::mt19937 random(t);
                VibratorService &s = t % 2 ? first : second;
                auto cb = [&] { ++calledBack; };
                for (int i = 0; i < 25; ++i) {
                    bool ok = true;
                    switch (random() % 5) {
                        case 0: ok = s.perform(Effect(random() % kEffectCount), EffectStrength::MEDIUM, cb).ok(); break;
                        case 1: ok = s.compose({{int32_t(random() % 50), CompositePrimitive::CLICK, 0.5f}}, cb).ok(); break;
                        case 2: ok = s.on(1 + random() % 300, cb).ok(); break;
                        case 3: s.off(); continue;
                        default: s.setAmplitude(0.1f + (random() % 9) / 10.0f); continue;
                    }
                    EXPECT_TRUE(ok);
                    ++accepted;
                    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
                }
            });
        }
        for (std::thread &c : callers) c.join();
    }  // closing a service still calls back what it stopped
    EXPECT_EQ(calledBack.load(), accepted.load());
    EXPECT_EQ(peakConcurrentRenders(), 1);
}

TEST(Service, RefusesBadArgumentsNamingTheFieldAndNeverCallsBack) {
    const Device &d = AnyDevice();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float hz = float(d.vibrator.strongestFrequencyHz);
    RecordingSink sink;
    std::atomic<int> calledBack{0};
    VibratorService::Callback cb = [&] { ++calledBack; };
    struct Bad {
        std::function<Refusal(VibratorService &)> call;
        RefusalKind kind;
        const char *field;
    };
    const RefusalKind illegal = RefusalKind::illegalArgument;
    const std::vector<Bad> cases = {
        {[&](auto &s) { return s.on(0, cb).refusal; }, illegal, "timeoutMs"},
        {[&](auto &s) { return s.setAmplitude(0.0f).refusal; }, illegal, "amplitude"},
        {[&](auto &s) { return s.setAmplitude(nan).refusal; }, illegal, "amplitude"},
        {[&](auto &s) { return s.perform(Effect(-1), EffectStrength::LIGHT, cb).refusal; },
         RefusalKind::unsupportedOperation, "effect"},
        {[&](auto &s) { return s.compose({}, cb).refusal; }, illegal, "composite"},
        {[&](auto &s) {
             std::vector<CompositeEffect> c(12, {5000, CompositePrimitive::CLICK, 1});
             c[11].scale = nan;
             return s.compose(c, cb).refusal;
         },
         illegal, "composite[11].scale"},
        {[&](auto &s) {
             std::vector<PrimitivePwle> c(64, ActivePwle{1, hz, 1, hz, 1000});
             c[63] = ActivePwle{1, hz, 1, -hz, 1000};
             return s.composePwle(c, cb).refusal;
         },
         illegal, "composite[63].endFrequency"},
        {[&](auto &s) { return s.composePwleV2({{{0.5f, hz, 1000}, {1.5f, hz, 1000}}}, cb).refusal; },
         illegal, "pwlePrimitives[1].amplitude"},
    };
    {
        VibratorService service(d.vibrator, *d.profile, d.motor, sink);
        for (const Bad &c : cases) {
            const Refusal r = c.call(service);
            EXPECT_EQ(r.kind, c.kind) << c.field;
            EXPECT_EQ(r.field, c.field) << r.message;
            EXPECT_FALSE(r.message.empty());
        }
    }
    EXPECT_EQ(calledBack.load(), 0);
    EXPECT_EQ(sink.clock(), 0);
}

}  // namespace
}  // namespace qvxandroidtest
