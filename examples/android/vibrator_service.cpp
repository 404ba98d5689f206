// How a vibrator service plays the platform's calls through the library:
// measure the device's Vibrator once, then turn each call into a clip and
// render it. Built and run as a test.
#include <quorvantelix.h>

#include <cstdio>
#include <vector>

#include "bringup/profile_make.h"
#include "android/core/calls.h"
#include "android/device/vibrator_make.h"

extern "C" int __android_log_print(int, const char *, const char *, ...) { return 0; }

// compose() as the service receives it: a click, 50 ms of silence, a quick rise.
static int playComposition(const qvx_android::Vibrator &vibrator, const DevPara &profile,
                           const LmpPara &motor, std::vector<float> &drive) {
    using qvx_android::CompositePrimitive;
    const qvx_android::Outcome<qvx_android::Clip> clip =
        qvx_android::compose(vibrator, {{0, CompositePrimitive::CLICK, 1.0f},
                                        {50, CompositePrimitive::QUICK_RISE, 0.5f}});
    if (!clip.ok()) {
        // The service answers EX_ILLEGAL_ARGUMENT or EX_UNSUPPORTED_OPERATION.
        std::fprintf(stderr, "%s: %s\n", clip.refusal.field.c_str(), clip.refusal.message.c_str());
        return -1;
    }
    qvx_android::LibraryClip record = qvx_android::toLibraryClip(*clip.value);
    drive.assign(static_cast<size_t>(Vib_MoveX_OutputLength(&record.para)), 0.0f);
    Vib_MoveX_Algo(&record.para, &profile, &motor, drive.data());
    return clip.value->playedMs;  // when to call onComplete()
}

int main() {
    // A device loads its motor record and profile; here the bring-up makes them.
    LmpPara motor{};
    motor.mass = 1.2f, motor.F0 = 170.0f, motor.dampF = 500.0f, motor.Re = 12.0f;
    motor.X_limit = 1.5f, motor.Bl = 0.7f, motor.blX0 = 0.05f, motor.blK = 0.2f, motor.Umax = 1.5f;
    const auto profile = qvx_bringup::makeProfile(motor);

    // Once, at start-up (or at bring-up, kept with the profile): a coarser
    // map than the default 1 % of sharpness is quicker to measure.
    qvx_android::VibratorOptions options;
    options.mapStepPercent = 5;
    const auto vibrator = qvx_android::makeVibrator(*profile, motor, options);
    if (!vibrator.ok()) return 1;
    std::vector<float> drive;
    const int playedMs = playComposition(*vibrator.value, *profile, motor, drive);
    std::printf("composition: %d ms, %zu samples\n", playedMs, drive.size());
    return playedMs > 0 && !drive.empty() ? 0 : 1;
}
