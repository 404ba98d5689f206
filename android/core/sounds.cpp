#include "android/core/sounds.h"

#include <algorithm>

namespace qvx_android {

namespace {

SoundRecipe transient(int32_t classMs, Pitch pitch, double share) {
    return {false, {classMs, pitch, share}, {}};
}
SoundRecipe envelope(std::vector<RecipePoint> points) {
    return {true, {0, Pitch::lowest, 0}, std::move(points)};
}

}  // namespace

const SoundRecipe &recipeOf(Sound s) {
    // Indexed by Sound. Crisp sounds take the one-cycle wave at the top of
    // the transient range; low ones its bottom; heavy ones the longer
    // two-and-a-quarter-cycle wave. Envelopes ramp over the strongest band,
    // their pitch moving with the gesture (up as they rise).
    static const SoundRecipe recipes[kSoundCount] = {
        transient(3, Pitch::crisp, 1.0),   // click
        transient(6, Pitch::lowest, 1.0),  // thud
        envelope({{0, 0.3, 0.95}, {35, 1.0, 1.05}, {70, 0.35, 0.95}, {105, 1.0, 1.05},
                  {140, 0.3, 0.95}}),                 // spin: a wobble
        envelope({{0, 0.1, 0.9}, {80, 1.0, 1.05}}),   // quickRise
        envelope({{0, 0.1, 0.9}, {400, 1.0, 1.05}}),  // slowRise
        envelope({{0, 1.0, 1.05}, {80, 0.1, 0.9}}),   // quickFall
        transient(3, Pitch::crisp, 0.5),                 // lightTick
        transient(3, Pitch::lowest, 0.5),                // lowTick
        transient(6, Pitch::belowCrisp, 1.0),            // heavyClick
        transient(10, Pitch::halfCrisp, 0.8),            // pop: the two-cycle wave
        transient(3, Pitch::crisp, 0.3),                 // textureTick
    };
    return recipes[static_cast<int>(s)];
}

std::optional<Sound> soundOf(CompositePrimitive p) {
    switch (p) {
        case CompositePrimitive::CLICK: return Sound::click;
        case CompositePrimitive::THUD: return Sound::thud;
        case CompositePrimitive::SPIN: return Sound::spin;
        case CompositePrimitive::QUICK_RISE: return Sound::quickRise;
        case CompositePrimitive::SLOW_RISE: return Sound::slowRise;
        case CompositePrimitive::QUICK_FALL: return Sound::quickFall;
        case CompositePrimitive::LIGHT_TICK: return Sound::lightTick;
        case CompositePrimitive::LOW_TICK: return Sound::lowTick;
        default: return std::nullopt;
    }
}

double levelOfScale(const Vibrator &v, Sound s, double scale) {
    const double floor = std::clamp(v.sounds[static_cast<int>(s)].floorShare, 0.0, 1.0);
    return floor + std::clamp(scale, 0.0, 1.0) * (1.0 - floor);
}

Outcome<bool> addSound(const Vibrator &v, Timeline &t, int32_t startMs, Sound s, double level,
                       const std::string &field) {
    const SoundRecipe &r = recipeOf(s);
    const SoundLevel &tuned = v.sounds[static_cast<int>(s)];
    const int32_t played = tuned.durationMs;
    if (!r.continuous) {
        // The output of a transient is proportional to its mapped intensity.
        const double full = mappedIntensityOf(v.transientLaw, tuned.fullIntensity);
        addTransient(v, t, startMs, r.transient.classDurationMs, tuned.sharpness, level * full,
                     played);
        return Outcome<bool>::of(true);
    }
    const double lowHz = mapLowestHz(v), highHz = mapHighestHz(v);
    std::vector<EnvelopePoint> points;
    for (const RecipePoint &p : r.envelope) {
        points.push_back({p.timeMs, p.amplitude * level,
                          std::clamp(p.frequencyShare * v.strongestFrequencyHz, lowHz, highHz)});
    }
    // The next piece placed after this one starts where its drive ends as
    // rendered (what getPrimitiveDuration reports), not at the event's end.
    const int32_t endBefore = t.endMs, playedBefore = t.clip.playedMs;
    Outcome<bool> added = addEnvelope(v, t, startMs, points, field);
    if (added.ok() && played > 0) {
        t.endMs = std::max(endBefore, startMs + played);
        t.clip.playedMs = std::max(playedBefore, startMs + played);
    }
    return added;
}

}  // namespace qvx_android
