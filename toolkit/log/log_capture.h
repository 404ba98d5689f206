// Where the library's log lines go while the tool runs. The executable
// defines __android_log_print (log_hook.cpp) and forwards here.
#pragma once

#include <string>
#include <vector>

namespace qvx_toolkit {

void logCaptureBegin(bool echo);
std::vector<std::string> logCaptureEnd();
void logCaptureAppend(int prio, const char *tag, const char *line);

}  // namespace qvx_toolkit
