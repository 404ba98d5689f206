// The platform's vibration files' row: read and written for the device's
// Vibrator, whose map gives the levels.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "toolkit/android/android_clips.h"
#include "toolkit/clip/file_names.h"
#include "toolkit/clip_files/clip_formats.h"
#include "toolkit/device/default_actuator.h"

namespace qvx_toolkit {

namespace {

qvx_android::Vibrator vibratorOf(const ClipDevice &device, int32_t rate) {
    if (device.vibrator) return device.vibrator(rate);
    // The built-in device measures the same at every call, and measuring
    // takes whole renders: once per rate.
    static std::mutex mutex;
    static std::map<int32_t, qvx_android::Vibrator> measured;
    const std::lock_guard<std::mutex> lock(mutex);
    auto found = measured.find(rate);
    if (found == measured.end()) {
        found = measured.emplace(rate, vibratorFor(*defaultProfile(), defaultMotor(), rate)).first;
    }
    return found->second;
}

}  // namespace

ClipFormatInfo androidVibrationFormat() {
    ClipFormatInfo f;
    f.name = "Android vibration XML";
    f.word = "xml";
    f.suffixes = {".xml"};
    f.playsPerDevice = true;
    f.recognises = [](const ClipText &c) { return looksLikeAndroidVibrationText(c.text); };
    f.recognisedBy = "XML with the platform's root element";
    f.read = [](const ClipText &c, const ClipOptions &options, const ClipDevice &device,
                ImportReport &report) {
        return androidClipOfText(c.path, c.text,
                                 vibratorOf(device, options.rate.value_or(kDefaultRate)), options,
                                 report);
    };
    f.write = [](const Clip &clip, const ClipDevice &device, ImportReport &written) {
        return clipAsHapticFileV2(clip, vibratorOf(device, clip.fs > 0 ? clip.fs : kDefaultRate),
                                  written);
    };
    f.rewrite = [](const ClipText &c) { return androidXmlRewritten(c.path, c.text); };
    f.cannotKeep =
        "polarity, transient sharpness between the platform's presets, transient levels no "
        "scale of their preset plays, a buzz under a click (written in pieces around it), "
        "overlapping clicks or buzzes and fixed-wave events; levels are the device's map's";
    return f;
}

}  // namespace qvx_toolkit
