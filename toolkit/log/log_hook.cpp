// The library logs through the Android log. Defined here in the executable
// (exported, so it takes precedence over the platform's liblog for the
// shared library too), every line reaches the tool instead of a log daemon.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "toolkit/log/log_capture.h"

extern "C" int __android_log_print(int prio, const char *tag, const char *fmt, ...) {
    if (!qvx_toolkit::logCaptureKeeps()) return 0;  // the library ignores what this returns
    va_list args;
    va_start(args, fmt);
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    std::string line(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(&line[0], line.size() + 1, fmt, again);
    va_end(again);
    qvx_toolkit::logCaptureAppend(prio, tag, line.c_str());
    return n;
}
