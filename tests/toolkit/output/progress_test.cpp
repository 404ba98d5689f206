#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "toolkit/output/progress.h"

namespace qvx_toolkit {
namespace {

std::string drawn(bool terminal, std::chrono::milliseconds delay) {
    std::FILE *f = std::tmpfile();
    {
        Progress p("writing a.csv", f, terminal, delay);
        for (int i = 0; i <= 10; ++i) p.update(i, 10);
    }
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

// A terminal sees the line and then has it erased; a file or pipe sees
// nothing, and neither does a terminal while the work is still quick.
TEST(Progress, ShowsOnATerminalOnlyOnceTheWorkTakesAWhileAndClearsItsLine) {
    const std::string shown = drawn(true, std::chrono::milliseconds(0));
    EXPECT_EQ(shown.rfind("\r\033[Kquorvantelix: writing a.csv:   0 %", 0), 0u) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 4), "\r\033[K");
    EXPECT_EQ(drawn(false, std::chrono::milliseconds(0)), "");
    EXPECT_EQ(drawn(true, std::chrono::milliseconds(60000)), "");
}

}  // namespace
}  // namespace qvx_toolkit
