// What an output leaves when the process is interrupted mid-write, and
// whether the same samples always make the same WAV bytes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "toolkit/output/csv_writer.h"
#include "toolkit/output/output_files.h"
#include "toolkit/output/wav_writer.h"

namespace qvx_toolkit {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> listing(const fs::path &dir) {
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

class InterruptedWrite : public ::testing::TestWithParam<int> {};

// A child writes two CSV files; in the middle of the second, with the first
// already staged, it stops until the signal arrives. Neither the targets nor
// any temporary may remain, and the child ends by the signal itself.
TEST_P(InterruptedWrite, LeavesNoTemporaryBehind) {
    const int signalNumber = GetParam();
    const fs::path dir = fs::path(QVX_TEST_OUT_DIR) / "interrupted_write" / strsignal(signalNumber);
    fs::remove_all(dir);
    fs::create_directories(dir);
    int midWrite[2];
    ASSERT_EQ(::pipe(midWrite), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(midWrite[0]);
        const std::vector<float> samples(48000, 0.5f);
        StagedOutputs outputs;
        outputs.add((dir / "first.csv").string(),
                    [&](OutputSink &sink) { writeCsv(sink, samples, 24000); });
        outputs.add((dir / "second.csv").string(), [&](OutputSink &sink) {
            writeCsv(sink, samples, 24000);
            const char byte = 1;
            (void)!::write(midWrite[1], &byte, 1);
            for (;;) ::pause();  // a write that is still going on
        });
        outputs.commit();
        ::_exit(0);
    }
    ::close(midWrite[1]);
    char byte = 0;
    ASSERT_EQ(::read(midWrite[0], &byte, 1), 1) << "the child did not reach its second write";
    ::close(midWrite[0]);
    EXPECT_EQ(listing(dir).size(), 2u) << "both temporaries exist while the second is written";

    ASSERT_EQ(::kill(child, signalNumber), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << "status " << status;
    EXPECT_EQ(listing(dir), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedWrite, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto &info) { return std::string(sigabbrev_np(info.param)); });

TEST(WavBytes, SameSamplesMakeTheSameFileWithoutATimestamp) {
    std::vector<float> samples(2400);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.001f * (i % 950);
    const auto first = wavBytes(samples, 24000);
    const std::string text(first.begin(), first.end());
    // The PEAK chunk holds the time of writing; two files made a second
    // apart would differ.
    EXPECT_EQ(text.find("PEAK"), std::string::npos);
    EXPECT_EQ(first, wavBytes(samples, 24000));
}

}  // namespace
}  // namespace qvx_toolkit
