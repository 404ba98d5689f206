// The registry over every format it holds: a file is told by its suffix in
// any case, else by its content; what a writer writes its reader reads back;
// a name without a clip format's suffix is refused, naming the valid ones;
// standard output takes the format it is told.
#include "toolkit/clip_files/clip_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "toolkit/clip/input_error.h"

using namespace qvx_toolkit;
namespace fs = std::filesystem;

namespace {

const std::string kOut = std::string(QVX_TEST_OUT_DIR) + "/clip_files";

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// A path of its own for each test: CTest runs every case, each format's
// included, as a process of its own and in parallel.
std::string fresh(const std::string &name) {
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string folder = std::string(test->test_suite_name()) + "." + test->name();
    std::replace(folder.begin(), folder.end(), '/', '_');
    fs::create_directories(kOut + "/" + folder);
    const std::string path = kOut + "/" + folder + "/" + name;
    fs::remove_all(path);
    return path;
}

void writeFile(const std::string &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const std::string &path) { return readClipText(path).text; }

// Apart in time, so that every format can hold each event as itself.
Clip plainClip() {
    Clip clip;
    clip.events.push_back({0, kTypeTransient, 0, 80, 40});
    clip.events.push_back({100, kTypeContinuous, 200, 60, 30});
    clip.events.push_back({400, kTypeTransient, 0, 100, 70});
    ImportReport report;
    finishClip(clip, "plain", {}, report);
    return clip;
}

void expectRefusalNamesEverySuffix(const std::string &message) {
    for (const ClipFormatInfo &f : clipFormats()) {
        for (const std::string &suffix : f.suffixes) {
            EXPECT_NE(message.find(suffix), std::string::npos) << message;
        }
    }
}

class EveryFormat : public ::testing::TestWithParam<std::size_t> {
  protected:
    const ClipFormatInfo &format() const { return clipFormats()[GetParam()]; }
    std::string bytes() const {
        ImportReport written;
        return clipFileText(plainClip(), format(), written);
    }
};

TEST_P(EveryFormat, RoundTripsThroughItsSuffixInAnyCase) {
    const Clip written = plainClip();
    for (const std::string &name : {"a" + format().suffixes[0], "b" + upper(format().suffixes[0])}) {
        const std::string path = fresh(name);
        EXPECT_TRUE(isClipPath(path));
        EXPECT_EQ(&clipFormatForOutput(path), &format());
        ImportReport saved;
        saveClip(written, path, {}, saved);
        EXPECT_EQ(&clipFormatOf(readClipText(path)), &format()) << name;
        ImportReport report;
        const Clip read = loadClip(path, {}, report);
        // Each transient where it was, and the continuous event's span
        // playing (a .haptic file holds one signal, not events; levels are
        // each format's own scale, held by the format's own tests).
        for (const ClipEvent &e : written.events) {
            const bool continuous = isContinuousType(e.type);
            EXPECT_TRUE(std::any_of(read.events.begin(), read.events.end(), [&](const ClipEvent &r) {
                return continuous ? isContinuousType(r.type) && r.start <= e.start &&
                                        r.start + r.duration >= e.start + e.duration
                                  : r.type == kTypeTransient && r.start == e.start;
            })) << name << ": event at " << e.start;
        }
    }
}

TEST_P(EveryFormat, IsToldByContentUnderAnyOtherName) {
    for (const std::string &name : {"c.txt", "c", "c.json"}) {
        const std::string path = fresh(name);
        writeFile(path, bytes());
        EXPECT_EQ(isClipPath(path), name == "c.json");
        EXPECT_EQ(&clipFormatOf(readClipText(path)), &format()) << name;
        ImportReport report;
        EXPECT_EQ(loadClip(path, {}, report).events.size(), plainClip().events.size()) << name;
    }
}

TEST_P(EveryFormat, StandardOutputTakesTheFormatNamed) {
    EXPECT_EQ(&clipFormatForOutput("-", format().word), &format());
    EXPECT_EQ(&clipFormatForOutput("d" + upper(format().suffixes[0]), format().word), &format());
    for (const ClipFormatInfo &other : clipFormats()) {
        if (&other == &format()) continue;
        EXPECT_THROW(clipFormatForOutput("d" + other.suffixes[0], format().word), InputError);
    }
}

INSTANTIATE_TEST_SUITE_P(Registry, EveryFormat, ::testing::Range<std::size_t>(0, clipFormats().size()),
                         [](const auto &info) { return clipFormats()[info.param].word; });

TEST(ClipFiles, EveryFormatHasItsOwnSuffixAndWord) {
    std::vector<std::string> seen;
    for (const ClipFormatInfo &f : clipFormats()) {
        seen.push_back(f.word);
        seen.insert(seen.end(), f.suffixes.begin(), f.suffixes.end());
        EXPECT_TRUE(f.recognises && f.read && f.write && !f.recognisedBy.empty()) << f.name;
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

TEST(ClipFiles, OtherNamesAreRefusedNamingTheValidOnes) {
    for (const std::string &name : {"out.wav", "out.txt", "out", "a.json/out.bin"}) {
        const std::string path = fresh("refused");
        fs::create_directories(path);
        try {
            ImportReport written;
            saveClip(plainClip(), path + "/" + name, {}, written);
            ADD_FAILURE() << name << " was written";
        } catch (const InputError &e) {
            EXPECT_NE(std::string(e.what()).find(name + ": unknown clip format to write; valid: "),
                      std::string::npos)
                << e.what();
            expectRefusalNamesEverySuffix(e.what());
        }
        EXPECT_TRUE(fs::is_empty(path)) << name;
        EXPECT_FALSE(isClipPath(name));
    }
    try {
        clipFormatForOutput("-", "wav");
        ADD_FAILURE();
    } catch (const InputError &e) {
        for (const ClipFormatInfo &f : clipFormats()) {
            EXPECT_NE(std::string(e.what()).find(f.word), std::string::npos) << e.what();
        }
    }
    // Without a word, standard output carries the clip as the project's JSON.
    EXPECT_EQ(clipFormatForOutput("-").word, "json");
}

TEST(ClipFiles, ContentOfNoFormatIsRefusedNamingTheFile) {
    const std::string path = fresh("nothing.txt");
    writeFile(path, "{\"neither\": 1}");
    ImportReport report;
    try {
        (void)loadClip(path, {}, report);
        ADD_FAILURE();
    } catch (const InputError &e) {
        EXPECT_NE(std::string(e.what()).find(path + ": unknown clip format"), std::string::npos);
        for (const ClipFormatInfo &f : clipFormats()) {
            EXPECT_NE(std::string(e.what()).find(f.name + " (" + f.recognisedBy + ")"), std::string::npos)
                << e.what();
        }
    }
    writeFile(path, "{\"events\": [");
    EXPECT_THROW((void)loadClip(path, {}, report), InputError);
}

TEST(ClipFiles, NeverWritesOverAnInput) {
    const std::string path = fresh("input.json");
    writeFile(path, "{\"events\": []}");
    ImportReport written;
    EXPECT_THROW(saveClip(plainClip(), path, {path}, written), InputError);
    EXPECT_EQ(readFile(path), "{\"events\": []}");
}

TEST(ClipFiles, FoldersYieldEveryClipSuffixInAnyCase) {
    const std::string dir = fresh("folder");
    fs::create_directories(dir + "/deeper");
    std::vector<std::string> clips;
    for (const ClipFormatInfo &f : clipFormats()) {
        clips.push_back(dir + "/deeper/" + f.word + upper(f.suffixes[0]));
        clips.push_back(dir + "/" + f.word + f.suffixes[0]);
    }
    for (const std::string &c : clips) writeFile(c, "");
    writeFile(dir + "/notes.txt", "");
    writeFile(dir + "/render.wav", "");
    std::sort(clips.begin(), clips.end());
    EXPECT_EQ(expandClipPaths({dir}), clips);
    const std::string empty = fresh("no_clips");
    fs::create_directories(empty);
    writeFile(empty + "/notes.txt", "");
    try {
        (void)expandClipPaths({empty});
        ADD_FAILURE();
    } catch (const InputError &e) {
        expectRefusalNamesEverySuffix(e.what());
    }
}

}  // namespace
