#include "tests/support/log_capture.h"

#include <cstdarg>
#include <cstdio>

namespace qvxtest {

std::vector<LogLine> &CapturedLog() {
    // Built on first use, so lines logged during static initialisation are kept too.
    static std::vector<LogLine> lines;
    return lines;
}

std::vector<std::string> LogTexts() {
    std::vector<std::string> texts;
    for (const LogLine &line : CapturedLog()) texts.push_back(line.text);
    return texts;
}

void ClearLog() { CapturedLog().clear(); }

}  // namespace qvxtest

extern "C" int __android_log_print(int prio, const char *tag, const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    // Measuring consumes an argument list, so it works on a copy and leaves args for the real
    // formatting.
    const int size = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text(static_cast<size_t>(size > 0 ? size : 0), '\0');
    std::vsnprintf(text.data(), text.size() + 1, fmt, args);
    va_end(args);
    qvxtest::CapturedLog().push_back({prio, tag ? tag : "", text});
    return size;
}
