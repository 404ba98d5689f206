// What each primitive and effect plays on this library: a transient of the
// profile's bank at a chosen wave class and sharpness, or an envelope
// around the frequency where the device is strongest. The table in docs/vibrator-service.md
// gives the choices and why.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "android/core/clip_builder.h"
#include "android/core/vibrator.h"

namespace qvx_android {

// Where a transient sits in the transient range. Crisp sounds want the top
// of the range, but the skin's threshold rises steeply above 250 Hz while a
// motor's output falls above its resonance: the device's crisp sharpness is
// the highest at which a click is felt well (chosen by measurement).
enum class Pitch { crisp, belowCrisp, halfCrisp, lowest };

struct TransientRecipe {
    int32_t classDurationMs;  // 3 ms: the one-cycle wave; 6 ms: two and a quarter
    Pitch pitch;
    double share;  // of a full-intensity event's output, at least felt well
};

// Times in ms, amplitude a share of the map at the frequency, which is a
// share of the device's strongest frequency (kept inside the map's span).
struct RecipePoint {
    double timeMs, amplitude, frequencyShare;
};

struct SoundRecipe {
    bool continuous;
    TransientRecipe transient;
    std::vector<RecipePoint> envelope;
};

// A scale of 0 plays this far above the clearly-felt level, so that the
// floor survives the rounding of intensities to whole percents.
constexpr double kFloorMarginDb = 2.0;

const SoundRecipe &recipeOf(Sound s);
std::optional<Sound> soundOf(CompositePrimitive p);  // nothing for NOOP

// Plays the sound at `level`, a share of its full output (its floor at a
// scale of 0, 1 at a scale of 1), starting at `startMs`.
Outcome<bool> addSound(const Vibrator &v, Timeline &t, int32_t startMs, Sound s, double level,
                       const std::string &field);

// The level of a composition scale (0 to 1) for this sound.
double levelOfScale(const Vibrator &v, Sound s, double scale);

}  // namespace qvx_android
