// A call as the service plays it: one clip when it fits the library's
// 40100 ms, else a chain of clips on the call's time axis. Transients are
// chained at a pause; a drive that lasts longer than a clip is cut into
// overlapping clips, and the player hands over from one to the next once
// both run steadily, so that the join is neither heard nor felt.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "android/clip/service_clip.h"
#include "android/core/outcome.h"
#include "android/core/vibrator.h"
#include "android/hal/vibrator_types.h"

namespace qvx_android {

// A chained clip longer than this is cut, which bounds the time one render
// holds the library (and the first sample's delay) on a slow core.
constexpr int32_t kChainSegmentMs = 5000;
// A clip that carries on a drive starts this long before its handover: the
// library's fade-in (at most 80 ms) and its first period are over by then;
// the clip before plays on as long after the crossfade.
constexpr int32_t kChainLeadMs = 150;
constexpr int32_t kChainCrossfadeMs = 10;

struct Segment {
    Clip clip;            // rendered from its own time 0
    int64_t startMs = 0;  // where its time 0 falls on the call's axis
    // Carries on the previous segment's drive: the player crossfades from
    // it over kChainCrossfadeMs from handoverMs. Otherwise the two add.
    bool continuesPrevious = false;
    int64_t handoverMs = 0;
};

struct Plan {
    int64_t lengthMs = 0;  // what the call lasts: onComplete follows its last sample
    int64_t segmentCount = 0;
    std::function<Segment(int64_t)> segmentAt;  // made when the player needs it
    // on(): setAmplitude scales the drive while it plays, with a ramp of one
    // period of the carrier.
    bool followsAmplitude = false;
    double carrierHz = 0;
};

Outcome<Plan> planPerform(const Vibrator &v, Effect effect, EffectStrength strength);
Outcome<Plan> planCompose(const Vibrator &v, const std::vector<CompositeEffect> &composite);
// Any timeout from 1 ms; the drive is rendered at full amplitude and scaled.
Outcome<Plan> planOn(const Vibrator &v, int32_t timeoutMs);
Outcome<Plan> planPwle(const Vibrator &v, const std::vector<PrimitivePwle> &composite);
Outcome<Plan> planPwleV2(const Vibrator &v, const CompositePwleV2 &composite);

}  // namespace qvx_android
