// Tests receive the library's log lines by defining the platform log
// function themselves; this keeps every line of the current test.
#ifndef QVX_TESTS_LOG_CAPTURE_H
#define QVX_TESTS_LOG_CAPTURE_H

#include <string>
#include <vector>

namespace qvxtest {

struct LogLine {
    int priority;
    std::string tag;
    std::string text;
};

std::vector<LogLine> &CapturedLog();
// Only the texts, for whole-sequence comparisons.
std::vector<std::string> LogTexts();
void ClearLog();

}  // namespace qvxtest

#endif
