// The constants' names as the interface spells them (CLICK, QUICK_RISE,
// RINGTONE_3...), for text, reports and the command line.
#pragma once

#include <optional>
#include <string>

#include "android/hal/vibrator_types.h"

namespace qvx_android {

// Empty for a value outside the interface's constants.
std::string effectName(Effect e);
std::string strengthName(EffectStrength s);
std::string primitiveName(CompositePrimitive p);

// Case-insensitive; nothing for a name the interface does not have.
std::optional<Effect> effectNamed(const std::string &name);
std::optional<EffectStrength> strengthNamed(const std::string &name);
std::optional<CompositePrimitive> primitiveNamed(const std::string &name);

bool isKnown(Effect e);
bool isKnown(EffectStrength s);
bool isKnown(CompositePrimitive p);

}  // namespace qvx_android
