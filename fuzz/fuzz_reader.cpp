// libFuzzer target over one of the toolkit's readers, exactly as a front end
// calls it on a file: the input is written to a file of the form's extension
// and read back through the loader. The form is chosen at build time
// (QVX_FUZZ_FORM, one executable per form).
//
// The contract checked: the reader either returns or refuses with an
// InputError whose message names the file. Any other exception, a crash, a
// sanitizer report, a leak or a hang (libFuzzer's -timeout) is a finding.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "toolkit/clip/input_error.h"
#include "toolkit/device/device_files.h"
#include "toolkit/device/profile_check.h"
#include "toolkit/clip_files/clip_files.h"

#define QVX_FORM_PROJECT 1
#define QVX_FORM_AHAP 2
#define QVX_FORM_HAPTIC 3
#define QVX_FORM_PROFILE 4
#define QVX_FORM_MOTOR 5

#ifndef QVX_FUZZ_FORM
#error "QVX_FUZZ_FORM names the reader this target fuzzes"
#endif

namespace {

std::string g_path;

// The suffix the registry writes the form's files with.
std::string ClipSuffix(const char *word) {
    for (const qvx_toolkit::ClipFormatInfo &f : qvx_toolkit::clipFormats()) {
        if (f.word == word) return f.suffixes.front();
    }
    std::abort();  // a form the registry does not have
}

std::string Extension() {
    switch (QVX_FUZZ_FORM) {
    case QVX_FORM_PROJECT: return ClipSuffix("json");
    case QVX_FORM_AHAP: return ClipSuffix("ahap");
    case QVX_FORM_HAPTIC: return ClipSuffix("haptic");
    case QVX_FORM_PROFILE: return ".bin";  // the loaders tell JSON from bytes by content
    default: return ".bin";
    }
}

void Read(const std::string &path) {
    using namespace qvx_toolkit;
    switch (QVX_FUZZ_FORM) {
    case QVX_FORM_PROJECT:
    case QVX_FORM_AHAP:
    case QVX_FORM_HAPTIC: {
        ImportReport report;
        (void)loadClip(path, ClipOptions{}, report);
        break;
    }
    case QVX_FORM_PROFILE: (void)loadCheckedProfile(path); break;
    case QVX_FORM_MOTOR:
        (void)loadCheckedMotor(path);
        (void)displacementLimitOf(path);
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // One file per process, on a memory-backed file system where there is one.
    const char *dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp");
    g_path = std::string(dir) + "/qvx-fuzz-" + std::to_string(getpid()) + Extension();
    std::atexit([] { std::remove(g_path.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FILE *f = std::fopen(g_path.c_str(), "wb");
    if (!f || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
        std::fprintf(stderr, "qvx_fuzz_reader: cannot write %s\n", g_path.c_str());
        std::abort();
    }
    try {
        Read(g_path);
    } catch (const qvx_toolkit::InputError &e) {
        if (std::string(e.what()).find(g_path) == std::string::npos) {
            std::fprintf(stderr, "qvx_fuzz_reader: a refusal that does not name the file: %s\n", e.what());
            std::abort();
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "qvx_fuzz_reader: not a refusal: %s\n", e.what());
        std::abort();
    }
    return 0;
}
