// The vibrator service's calls, each turned into one clip for
// Vib_MoveX_Algo on the device the Vibrator describes. A call the interface
// calls illegal, or one the device does not support, gives a Refusal naming
// the field; no input throws or crashes.
#pragma once

#include <cstdint>
#include <vector>

#include "android/clip/service_clip.h"
#include "android/core/clip_builder.h"
#include "android/core/outcome.h"
#include "android/core/vibrator.h"
#include "android/hal/vibrator_types.h"

namespace qvx_android {

// Every effect at every strength; clip.playedMs is what perform returns.
Outcome<Clip> perform(const Vibrator &v, Effect effect, EffectStrength strength);

Outcome<Clip> compose(const Vibrator &v, const std::vector<CompositeEffect> &composite);

// setAmplitude's check: (0, 1]; on() plays at the amplitude it accepted.
Outcome<float> setAmplitude(float amplitude);
Outcome<Clip> on(const Vibrator &v, int32_t timeoutMs, float amplitude = 1.0f);

Outcome<Clip> composePwle(const Vibrator &v, const std::vector<PrimitivePwle> &composite);
Outcome<Clip> composePwleV2(const Vibrator &v, const CompositePwleV2 &composite);

// What a call's checks accept, before it is placed on one clip (whose
// 40100 ms the single-clip calls above enforce): the checks of compose, and
// the envelopes of the PWLE calls on the call's own time axis. A service that
// plays longer calls as a chain of clips starts from these.
Outcome<bool> checkComposition(const Vibrator &v, const std::vector<CompositeEffect> &composite);
struct EnvelopeRun {
    int64_t startMs = 0;
    std::vector<EnvelopePoint> points;  // times from startMs
};
struct Envelopes {
    std::vector<EnvelopeRun> runs;  // in time order, apart (braking between them)
    int64_t lengthMs = 0;           // braking included
};
Outcome<Envelopes> pwleEnvelopes(const Vibrator &v, const std::vector<PrimitivePwle> &composite);
Outcome<Envelopes> pwleV2Envelopes(const Vibrator &v, const CompositePwleV2 &composite);

// The same, placed on a time line from startMs, for files that mix them:
// `fromPreviousStart[i]` measures entry i's delay from the previous
// primitive's start rather than its end (missing entries: from its end).
Outcome<bool> addEffect(const Vibrator &v, Timeline &t, int32_t startMs, Effect effect,
                        EffectStrength strength);
Outcome<bool> addComposition(const Vibrator &v, Timeline &t, int32_t startMs,
                             const std::vector<CompositeEffect> &composite,
                             const std::vector<bool> &fromPreviousStart);

// The interface's getters that need more than a field of the Vibrator.
Outcome<int32_t> getPrimitiveDuration(const Vibrator &v, CompositePrimitive p);
std::vector<Effect> getSupportedEffects(const Vibrator &v);
std::vector<CompositePrimitive> getSupportedPrimitives(const Vibrator &v);
std::vector<Braking> getSupportedBraking(const Vibrator &v);

// The composition scale each strength plays an effect at.
double scaleOfStrength(EffectStrength s);

}  // namespace qvx_android
