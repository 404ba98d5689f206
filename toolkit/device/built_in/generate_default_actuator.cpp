// Build-time generator of the built-in actuator: makes the profile for the
// default motor record with the bring-up, as `profile make
// --sharpness-law equal-sensation` does, and writes
// both records as a C++ source of word tables (embedded_actuator.h), so that
// no process has to spend the tuning's tenth of a second at start.
//
//   generate_default_actuator OUT.cpp
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

#include "bringup/profile_make.h"
#include "default_motor_record.h"
#include "toolkit/device/built_in/generated_source.h"

// The tuning renders' log lines have nowhere to go at build time.
extern "C" int __android_log_print(int, const char *, const char *, ...) { return 0; }

namespace {

template <typename Record>
void writeWords(std::FILE *out, const char *name, const Record &record) {
    static_assert(sizeof(Record) % 4 == 0, "the records are made of 32-bit words");
    const std::size_t count = sizeof(Record) / 4;
    std::fprintf(out, "const std::uint32_t %s[%zu] = {", name, count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t word;
        std::memcpy(&word, reinterpret_cast<const unsigned char *>(&record) + 4 * i, 4);
        std::fprintf(out, "%s0x%08x,", i % 8 == 0 ? "\n    " : " ", static_cast<unsigned>(word));
    }
    std::fprintf(out, "\n};\n\n");
}

}  // namespace

int main(int argc, char **argv) {
    return qvx_toolkit::writeGeneratedSource(argc, argv, "generate_default_actuator", [](std::FILE *out) {
        const LmpPara motor = qvx_toolkit::defaultMotorRecord();
        const auto profile = qvx_bringup::makeProfile(motor, qvx_toolkit::defaultProfileOptions());
        std::fprintf(out,
                     "// Made by generate_default_actuator at build time; do not edit.\n"
                     "#include \"embedded_actuator.h\"\n\nnamespace qvx_toolkit {\n\n");
        writeWords(out, "kEmbeddedMotor", motor);
        writeWords(out, "kEmbeddedProfile", *profile);
        std::fprintf(out, "}  // namespace qvx_toolkit\n");
    });
}
