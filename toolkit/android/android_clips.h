// The platform's vibration vocabulary in the toolkit: its two file formats
// and its one-line compositions read into clips for a device, clips written
// as its version 2 file, and the device's capability answers as JSON.
#pragma once

#include <quorvantelix.h>

#include <string>

#include "toolkit/clip/clip.h"
#include "toolkit/clip/json_input.h"
#include "android/core/vibrator.h"
#include "toolkit/formats/clip_load.h"

namespace qvx_toolkit {

// Whether `text` is a vibration file by its root element (the registry in
// toolkit/clip_files decides by suffix first).
bool looksLikeAndroidVibrationText(const std::string &text);

// The device's Vibrator; InputError naming the profile or motor field it
// cannot be made from.
qvx_android::Vibrator vibratorFor(const DevPara &profile, const LmpPara &motor, int32_t rate);

// Reads, plays and finishes a vibration file (clip length, rate). InputError
// "path:line: field: message" for a malformed file or one the device cannot
// play.
Clip loadAndroidClip(const std::string &path, const qvx_android::Vibrator &v,
                     const ClipOptions &options, ImportReport &report);
// The same for the file's content already read.
Clip androidClipOfText(const std::string &path, const std::string &text,
                       const qvx_android::Vibrator &v, const ClipOptions &options,
                       ImportReport &report);

// The same for a composition written as text (--android).
Clip androidCompositionClip(const std::string &text, const qvx_android::Vibrator &v,
                            const ClipOptions &options, ImportReport &report);

// A vibration file's content written back in its own format (lossless);
// InputError "path:line: field: message" when it cannot be read.
std::string androidXmlRewritten(const std::string &path, const std::string &text);

// A clip as the version 2 haptic file, read back for `v` as the same
// levels: continuous events become advanced envelopes through their curves'
// points and where the output bends (amplitude the share of the map's
// level, frequency in Hz), transients the preset of their sharpness at the
// scale that reads back as their intensity. What does not carry over
// (polarity, transient sharpness between the presets, levels no scale
// holds, overlapping events) is a warning naming the events.
std::string clipAsHapticFileV2(const Clip &clip, const qvx_android::Vibrator &v,
                               ImportReport &report);

// The effect a crisp sound plays (LIGHT_TICK's is TICK).
const char *crispEffectName(qvx_android::Sound s);

// What `android info --json` prints.
json androidInfoJson(const qvx_android::Vibrator &v);

}  // namespace qvx_toolkit
