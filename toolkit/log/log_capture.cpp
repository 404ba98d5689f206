#include "toolkit/log/log_capture.h"

#include <cstdio>

namespace qvx_toolkit {

namespace {
// The library is not re-entrant, so neither is its log: one capture at a time.
std::vector<std::string> g_lines;
bool g_echo = false;
bool g_keep = true;
}  // namespace

void logCaptureBegin(bool echo, bool keep) {
    g_lines.clear();
    g_echo = echo;
    g_keep = keep || echo;
}

bool logCaptureKeeps() { return g_keep; }

std::vector<std::string> logCaptureEnd() {
    g_echo = false;
    g_keep = true;
    std::vector<std::string> out;
    out.swap(g_lines);
    return out;
}

void logCaptureAppend(int prio, const char *tag, const char *line) {
    g_lines.emplace_back(line);
    if (g_echo) std::fprintf(stderr, "%d %s: %s\n", prio, tag ? tag : "", line);
}

}  // namespace qvx_toolkit
