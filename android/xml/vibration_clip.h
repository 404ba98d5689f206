// A vibration file's document played on a device: each part placed on the
// clip's time line through the same translation as the service's calls,
// with notes on what did not carry over (vendor effects, repetition).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "android/clip/service_clip.h"
#include "android/core/vibrator.h"
#include "android/xml/vibration_document.h"

namespace qvx_android {

struct DocumentClip {
    Clip clip;
    std::vector<std::string> notes;
};

struct DocumentPlaying {
    std::optional<DocumentClip> played;
    XmlProblem problem;  // when nothing plays: the line and field at fault
};

DocumentPlaying clipOfDocument(const Vibrator &v, const VibrationDocument &document);

}  // namespace qvx_android
