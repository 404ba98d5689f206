#include "log_sink.h"

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstdio>

namespace qvxbench {

namespace {

LogMode mode = LogMode::kDiscard;

std::vector<std::string> &Lines() {
    static std::vector<std::string> lines;
    return lines;
}

// The platform's own line limit: longer lines are cut there as well.
constexpr size_t kLineBuffer = 1024;

}  // namespace

void SetLogMode(LogMode m) { mode = m; }
const std::vector<std::string> &CapturedLines() { return Lines(); }
void ClearCapturedLines() { Lines().clear(); }

}  // namespace qvxbench

extern "C" int __android_log_print(int, const char *, const char *fmt, ...) {
    using qvxbench::LogMode;
    if (qvxbench::mode == LogMode::kDiscard) return 0;
    char line[qvxbench::kLineBuffer];
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    if (qvxbench::mode == LogMode::kCapture) {
        qvxbench::Lines().emplace_back(line);
    } else {
        benchmark::DoNotOptimize(line[0]);  // a real sink would hand the line on
    }
    return n;
}
