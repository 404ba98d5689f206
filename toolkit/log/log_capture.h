// Where the library's log lines go while the tool runs. The executable
// defines __android_log_print (log_hook.cpp) and forwards here.
#pragma once

#include <string>
#include <vector>

namespace qvx_toolkit {

// `keep` false: the lines of this capture are dropped unformatted (a render
// whose samples alone are wanted spends about half its time formatting them).
void logCaptureBegin(bool echo, bool keep = true);
bool logCaptureKeeps();
std::vector<std::string> logCaptureEnd();
void logCaptureAppend(int prio, const char *tag, const char *line);

}  // namespace qvx_toolkit
