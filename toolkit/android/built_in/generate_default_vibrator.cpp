// Build-time generator of the built-in device's Vibrator record: measures
// the built-in actuator (the default motor record and the profile the
// bring-up makes for it) as a service would at start, and writes the saved
// record as a C++ byte table, so that no render of a vibration file spends
// the second the measurement takes.
//
//   generate_default_vibrator OUT.cpp
#include <cstdint>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "android/device/vibrator_make.h"
#include "android/device/vibrator_record.h"
#include "bringup/profile_make.h"
#include "toolkit/device/built_in/default_motor_record.h"
#include "toolkit/device/built_in/generated_source.h"

// The measuring renders' log lines have nowhere to go at build time.
extern "C" int __android_log_print(int, const char *, const char *, ...) { return 0; }

int main(int argc, char **argv) {
    return qvx_toolkit::writeGeneratedSource(argc, argv, "generate_default_vibrator", [](std::FILE *out) {
        const LmpPara motor = qvx_toolkit::defaultMotorRecord();
        const auto profile = qvx_bringup::makeProfile(motor);
        qvx_android::VibratorOptions options;
        options.rate = 24000;
        const auto v = qvx_android::makeVibrator(*profile, motor, options);
        if (!v.ok()) throw std::runtime_error(v.refusal.field + ": " + v.refusal.message);
        const std::vector<uint8_t> record = qvx_android::saveVibratorRecord(
            *v.value, qvx_android::recordKeyOf(*profile, motor, options.rate));
        std::fprintf(out,
                     "// Made by generate_default_vibrator at build time; do not edit.\n"
                     "#include \"toolkit/android/built_in/embedded_vibrator.h\"\n\n"
                     "namespace qvx_toolkit {\n\nconst std::size_t kEmbeddedVibratorBytes = %zu;\n"
                     "const std::uint8_t kEmbeddedVibrator[] = {",
                     record.size());
        for (std::size_t i = 0; i < record.size(); ++i) {
            std::fprintf(out, "%s0x%02x,", i % 16 == 0 ? "\n    " : " ", record[i]);
        }
        std::fprintf(out, "\n};\n\n}  // namespace qvx_toolkit\n");
    });
}
