#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "toolkit/clip/input_error.h"
#include "toolkit/output/output_files.h"

namespace qvx_toolkit {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test, so that stray temporaries show.
class OutputFiles : public ::testing::Test {
  protected:
    // The directory is named after the running test, so tests share no files, and it is emptied
    // first because files left by an earlier run would spoil the exact listings.
    void SetUp() override {
        dir_ = fs::path(QVX_TEST_OUT_DIR) / "output_files" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    std::string at(const std::string &name) const { return (dir_ / name).string(); }
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the next line runs.
    static void put(const std::string &path, const std::string &text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string contents(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The writer runs later, in commit(), so it holds its own copy of the text; a reference to a
    // caller's temporary would dangle by then.
    static void writeText(StagedOutputs &outputs, const std::string &path, const std::string &text) {
        outputs.add(path, [text](OutputSink &sink) { sink.write(text); });
    }
    // Files of the directory, temporaries included.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto &e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Gives the message of the refusal, or an empty string when the outputs are accepted.
    std::string refusal(const std::vector<std::string> &outputs,
                        const std::vector<std::string> &inputs) {
        try {
            checkOutputs(outputs, inputs);
        } catch (const InputError &e) {
            return e.what();
        }
        return "";
    }

    fs::path dir_;
};

TEST_F(OutputFiles, ReplaceARegularFileWholeAndKeepItsMode) {
    put(at("a.csv"), "old");
    ::chmod(at("a.csv").c_str(), 0640);
    StagedOutputs outputs;
    writeText(outputs, at("a.csv"), "new");
    outputs.commit();
    EXPECT_EQ(contents(at("a.csv")), "new");
    struct stat st;
    ASSERT_EQ(::stat(at("a.csv").c_str(), &st), 0);
    // The mask drops the file type bits from st_mode, leaving the permissions to compare.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(listing(), std::vector<std::string>{"a.csv"});
}

// The link stays a link; what it points at changes, or appears when it
// pointed at nothing yet.
TEST_F(OutputFiles, WriteThroughSymbolicLinks) {
    put(at("target.csv"), "old");
    // Relative link targets resolve from the link's own directory, not from the working directory.
    fs::create_symlink("target.csv", at("link.csv"));
    fs::create_symlink("link.csv", at("chain.csv"));
    fs::create_symlink("new.csv", at("dangling.csv"));
    StagedOutputs outputs;
    writeText(outputs, at("chain.csv"), "through two links");
    writeText(outputs, at("dangling.csv"), "created");
    outputs.commit();
    EXPECT_TRUE(fs::is_symlink(at("link.csv")));
    EXPECT_TRUE(fs::is_symlink(at("chain.csv")));
    EXPECT_TRUE(fs::is_symlink(at("dangling.csv")));
    EXPECT_EQ(contents(at("target.csv")), "through two links");
    EXPECT_EQ(contents(at("new.csv")), "created");
}

TEST_F(OutputFiles, WriteFifosAndDescriptorsInPlace) {
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
    std::string fromFifo;
    // Opening a FIFO for writing blocks until someone opens it for reading, so the reader must
    // already be running when commit() starts. It finishes at end of file, once the writing end is
    // closed.
    std::thread reader([&] { fromFifo = contents(at("pipe")); });
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    StagedOutputs outputs;
    writeText(outputs, at("pipe"), "to the fifo");
    writeText(outputs, "/dev/fd/" + std::to_string(ends[1]), "to the descriptor");
    outputs.commit();
    reader.join();
    ::close(ends[1]);
    char buf[64] = {};
    // With the write end closed above, this read returns 0 instead of blocking if nothing was
    // written.
    const ssize_t n = ::read(ends[0], buf, sizeof buf);
    ::close(ends[0]);
    EXPECT_EQ(fromFifo, "to the fifo");
    EXPECT_EQ(std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0), "to the descriptor");
    EXPECT_EQ(fs::status(at("pipe")).type(), fs::file_type::fifo);
}

// One output that cannot be written: its message names it and the cause,
// and no other output appears or changes.
TEST_F(OutputFiles, FailureLeavesEveryTargetAsItWas) {
    put(at("kept.csv"), "old");
    const struct {
        std::string path, message;
    } cases[] = {
        {"/dev/full", "/dev/full: cannot write: No space left on device"},
        {at("missing/x.csv"), at("missing/x.csv") + ": cannot write: No such file or directory"},
        {at("kept.csv/x.csv"), at("kept.csv/x.csv") + ": cannot write: Not a directory"},
        {dir_.string(), dir_.string() + ": cannot write: Is a directory"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        try {
            // Declared inside the try block so that it is destroyed before the directory is
            // inspected. The failing output is added last, after two that could be written.
            StagedOutputs outputs;
            writeText(outputs, at("kept.csv"), "new");
            writeText(outputs, at("fresh.csv"), "new");
            writeText(outputs, c.path, "anything");
            outputs.commit();
            ADD_FAILURE() << "no error";
        } catch (const InputError &e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(contents(at("kept.csv")), "old");
        EXPECT_EQ(listing(), std::vector<std::string>{"kept.csv"});
    }
}

TEST_F(OutputFiles, WritersFailureIsNamedLikeTheSystems) {
    StagedOutputs outputs;
    // The writer gives only the cause; the path and "cannot write" are put in front of it, and the
    // caller sees an InputError.
    outputs.add(at("a.png"), [](OutputSink &) { throw OutputFailure("out of memory"); });
    try {
        outputs.commit();
        ADD_FAILURE() << "no error";
    } catch (const InputError &e) {
        EXPECT_EQ(std::string(e.what()), at("a.png") + ": cannot write: out of memory");
    }
    EXPECT_TRUE(listing().empty());
}

// An input is never an output, whatever name reaches it; nor are two
// outputs one file.
TEST_F(OutputFiles, RefuseAnOutputThatNamesAnInputOrAnotherOutput) {
    put(at("clip.json"), "{}");
    fs::create_symlink("clip.json", at("link.json"));
    fs::create_hard_link(at("clip.json"), at("hard.json"));
    // Reaches the same file through "." and "..", so comparing the names as text would not find
    // the match.
    const std::string spelled = (dir_ / "." / ".." / dir_.filename() / "clip.json").string();
    for (const auto &out : {at("clip.json"), at("link.json"), at("hard.json"), spelled}) {
        SCOPED_TRACE(out);
        EXPECT_EQ(refusal({out}, {at("clip.json")}),
                  out + ": cannot write: it is the input " + at("clip.json") +
                      "; an output never replaces an input");
        // Here the input is itself given through a link and the offending output comes second.
        // rfind with position 0 tests only how the message begins.
        EXPECT_EQ(refusal({at("new.csv"), out}, {at("link.json")}).rfind(out + ": cannot write", 0),
                  0u);
    }
    // Neither file exists yet, so the clash has to be found from the paths alone; the later output
    // is the one refused.
    EXPECT_EQ(refusal({at("a.wav"), (dir_ / "." / "a.wav").string()}, {}),
              (dir_ / "." / "a.wav").string() + ": cannot write: it is also the output " +
                  at("a.wav") + "; give each output its own file");
    // Empty names are passed over: the one among the outputs does not clash with the one among the
    // inputs.
    EXPECT_EQ(refusal({at("a.wav"), at("b.wav"), ""}, {at("clip.json"), ""}), "");
}

}  // namespace
}  // namespace qvx_toolkit
