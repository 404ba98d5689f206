// Cross-architecture identity: every clip of the corpus is rendered through
// the shipped shared library, and three digests per clip must equal those
// committed in digests.txt beside this file:
//
//   output  the raw bytes of the whole buffer the call may write,
//   log     every log line in order, with its priority and tag,
//   state   the numeric fields of the exported working state after the call
//           (evPara.eventNum; cvPara's counts, totalTime and fs; the eight
//           floats of realIS as raw bits; isAWave; isLowSampleRate).
//
// The same file must pass on x86_64 and on arm64, so a change that moves one
// bit of output, one log line or one state field on either architecture
// fails here, naming the case and the digest.
//
// Regenerating (only after a deliberate change of results):
//   build/release/tests/corpus/qvx_corpus_digest_test --update-digests=tests/corpus/digests.txt
// and then run the test on the arm64 build as well, which must pass
// unchanged. --dump-dir=<dir> writes each case's output (.f32, raw floats)
// and log (.log) for comparing two builds sample by sample.
//
// Libm and the bit-identity of the two architectures: the library calls
// expf, logf, powf, sinf, cosf and the double sin, exp and fmod. On aarch64,
// glibc has one implementation of each. On x86_64, glibc selects at load time
// between variants compiled with and without fused multiply-add, and takes the
// FMA ones on CPUs with FMA (and AVX2). Only the FMA variants give aarch64's
// results to the bit: without FMA, about 1 in 1500 double sin and exp results,
// and a few sinf and cosf results, differ by one ulp, and such a difference
// moves the output wherever it lands. The digests are therefore defined by
// the FMA results. (Forcing the non-FMA variants here with
// GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA currently moves no digest of
// this corpus: the library narrows its few double results to float, and no
// sinf or cosf argument of these clips is among the rare ones. That is luck
// of the inputs, not something to rely on.) Whether this run's libm gives them is decided by evaluating
// sin and exp at inputs where the two x86_64 variants differ (a CPU feature
// test alone would miss variants switched off through GLIBC_TUNABLES, or
// another glibc). Where it does not, as on an x86_64 CPU without FMA, a case
// whose digests still match passes (nothing moved), and a case whose digests
// differ is skipped with a message saying so instead of failing, since there
// a difference cannot be told from a libm result one ulp away; the reference
// machines (x86_64 with FMA, arm64) are where a moved digest fails. Every
// run states which case it ran in: the CPU's FMA and AVX2 on x86_64, or
// aarch64, and the probe's result (property "libm" in the test report, and a
// line on standard output).
#include <quorvantelix.h>

#include <gtest/gtest.h>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/corpus/clip_corpus.h"
#include "tests/support/log_capture.h"

#ifndef QVX_CORPUS_DIGESTS
#error "QVX_CORPUS_DIGESTS must name the committed digest file"
#endif

namespace {

using qvxcorpus::Case;

// ---- Which libm results this run sees --------------------------------------

struct LibmCase {
    bool digestsHold;
    std::string description;
};

uint64_t Bits(double d) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

// Inputs at which glibc's x86_64 sin and exp without FMA round the other way
// from the FMA variants and from aarch64 (found by comparing the two over a
// sweep). volatile keeps the compiler from folding the calls at build time.
bool LibmGivesReferenceBits() {
    static volatile double sinAt[] = {0x1.fa7c6a494a005p+4, 0x1.1382b961b5dd6p+6};
    static volatile double expAt[] = {0x1.c397b501c3bbcp-3, 0x1.4db0ccd5cac27p-1};
    return Bits(std::sin(sinAt[0])) == 0x3fce5b7a35e85012u &&
           Bits(std::sin(sinAt[1])) == 0xbfce198f74faed16u &&
           Bits(std::exp(expAt[0])) == 0x3ff3f2811d07b3c7u &&
           Bits(std::exp(expAt[1])) == 0x3ffeb3b72128c9c7u;
}

LibmCase DetectLibm() {
    const bool reference = LibmGivesReferenceBits();
    const std::string results = reference
                                    ? "libm gives the reference results"
                                    : "libm does NOT give the reference results at the probe "
                                      "points, so the committed digests do not apply";
#if defined(__x86_64__)
    __builtin_cpu_init();
    const bool fma = __builtin_cpu_supports("fma");
    const bool avx2 = __builtin_cpu_supports("avx2");
    std::string cpu = "x86_64, CPU ";
    cpu += fma && avx2 ? "with FMA and AVX2: glibc selects its FMA variants of the math functions"
                       : std::string("without ") + (fma ? "AVX2" : "FMA") +
                             ": glibc selects its math functions without FMA";
    if (fma && avx2 && !reference) cpu += " (unless disabled, e.g. by GLIBC_TUNABLES)";
    return {reference, cpu + "; " + results};
#elif defined(__aarch64__)
    return {reference, "aarch64: glibc's one implementation of each math function; " + results};
#else
    return {reference, "an architecture the digests were not made on; " + results};
#endif
}

const LibmCase &Libm() {
    static const LibmCase libm = DetectLibm();
    return libm;
}

// ---- Rendering one case ------------------------------------------------------

constexpr size_t kGuardSamples = 64;
constexpr float kGuardValue = 12345.5f;

struct Digests {
    uint64_t output = 0, log = 0, state = 0;
};

struct Rendered {
    Digests digests;
    std::vector<float> out;  // the buffer the call may write, without the guard
    std::vector<qvxtest::LogLine> log;
    bool guardIntact = true;
};

// Values that no call writes, so that a refused clip which leaves the state
// as it was gives a digest of exactly these, independent of the case before.
void SetSentinelState() {
    evPara.events = nullptr;
    evPara.eventNum = 0x5A5A;
    cvPara = CvPara{};
    cvPara.intsyCurveNum = 0x3C3C;
    cvPara.sharpCurveNum = 0x4B4B;
    cvPara.totalTime = -1.25f;
    cvPara.fs = -7;
    realIS = RealIS{-1.5f, -2.5f, -3.5f, -4.5f, -5.5f, -6.5f, -7.5f, -8.5f};
    isAWave = 0x77;
    isLowSampleRate = 0xA5;
}

void PutLe32(std::vector<unsigned char> &bytes, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

uint64_t StateDigest() {
    std::vector<unsigned char> bytes;
    PutLe32(bytes, static_cast<uint32_t>(evPara.eventNum));
    PutLe32(bytes, static_cast<uint32_t>(cvPara.intsyCurveNum));
    PutLe32(bytes, static_cast<uint32_t>(cvPara.sharpCurveNum));
    PutLe32(bytes, Bits(cvPara.totalTime));
    PutLe32(bytes, static_cast<uint32_t>(cvPara.fs));
    const float is[8] = {realIS.transFreq, realIS.transAmp, realIS.limit,     realIS.contFreq,
                         realIS.contAmp,   realIS.contGain, realIS.intensity, realIS.sharpness};
    for (float f : is) PutLe32(bytes, Bits(f));
    PutLe32(bytes, static_cast<uint32_t>(isAWave));
    bytes.push_back(isLowSampleRate);
    return XXH3_64bits(bytes.data(), bytes.size());
}

uint64_t LogDigest(const std::vector<qvxtest::LogLine> &lines) {
    // Unit and record separators cannot occur in a line, which may hold '\n'.
    std::string all;
    for (const qvxtest::LogLine &line : lines) {
        all += std::to_string(line.priority);
        all += '\x1f';
        all += line.tag;
        all += '\x1f';
        all += line.text;
        all += '\x1e';
    }
    return XXH3_64bits(all.data(), all.size());
}

Rendered Render(const Case &c) {
    const HapSlicePara para = c.clip.Para();
    const size_t len = static_cast<size_t>(Vib_MoveX_OutputLength(&para));
    std::vector<float> buffer(len + kGuardSamples, kGuardValue);
    for (size_t i = 0; i < len; ++i) {
        buffer[i] = c.prefill == qvxcorpus::Prefill::Ramp
                        ? static_cast<float>(static_cast<int>(i % 200) - 100) / 1000.0f
                        : 0.0f;
    }
    SetSentinelState();
    qvxtest::ClearLog();
    Vib_MoveX_Algo(&para, c.profile, &c.motor, buffer.data());

    Rendered r;
    r.digests.state = StateDigest();
    r.log = qvxtest::CapturedLog();
    r.digests.log = LogDigest(r.log);
    for (size_t i = len; i < buffer.size(); ++i) r.guardIntact &= Bits(buffer[i]) == Bits(kGuardValue);
    buffer.resize(len);
    r.digests.output = XXH3_64bits(buffer.data(), buffer.size() * sizeof(float));
    r.out = std::move(buffer);
    return r;
}

// ---- The corpus and the committed digests --------------------------------------

const qvxcorpus::Corpus &TheCorpus() {
    static const qvxcorpus::Corpus corpus = qvxcorpus::BuildCorpus();
    return corpus;
}

std::string Hex(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
    return buf;
}

struct DigestFile {
    std::map<std::string, Digests> entries;
    std::vector<std::string> problems;  // malformed or repeated lines
};

DigestFile ReadDigests(const std::string &path) {
    DigestFile file;
    std::ifstream in(path);
    if (!in) {
        file.problems.push_back("cannot read " + path);
        return file;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, output, log, state, extra;
        fields >> name >> output >> log >> state;
        auto hex = [](const std::string &s, uint64_t &v) {
            if (s.size() != 16 || s.find_first_not_of("0123456789abcdef") != std::string::npos)
                return false;
            v = std::stoull(s, nullptr, 16);
            return true;
        };
        Digests d;
        if (!hex(output, d.output) || !hex(log, d.log) || !hex(state, d.state) || (fields >> extra)) {
            file.problems.push_back(path + ":" + std::to_string(number) + ": malformed line");
        } else if (!file.entries.emplace(name, d).second) {
            file.problems.push_back(path + ":" + std::to_string(number) + ": " + name + " repeated");
        }
    }
    return file;
}

const DigestFile &Committed() {
    static const DigestFile file = ReadDigests(QVX_CORPUS_DIGESTS);
    return file;
}

int WriteDigests(const std::string &path) {
    if (!Libm().digestsHold) {
        std::fprintf(stderr, "not writing digests on %s\n", Libm().description.c_str());
        return 1;
    }
    std::ofstream out(path);
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    out << "# Digests (XXH3-64) of the identity corpus, tests/corpus/clip_corpus.cpp:\n"
           "# case, output samples, log lines, exported state. Written by\n"
           "#   build/release/tests/corpus/qvx_corpus_digest_test \\\n"
           "#     --update-digests=tests/corpus/digests.txt\n"
           "# on x86_64 with FMA (or from the arm64 build under qemu-aarch64; both give\n"
           "# these bits). Regenerate only after a deliberate change of results, then\n"
           "# check that the other architecture passes unchanged.\n";
    for (const Case &c : TheCorpus().cases) {
        const Digests d = Render(c).digests;
        out << c.name << ' ' << Hex(d.output) << ' ' << Hex(d.log) << ' ' << Hex(d.state) << '\n';
    }
    std::printf("wrote %zu digests to %s (%s)\n", TheCorpus().cases.size(), path.c_str(),
                Libm().description.c_str());
    return out ? 0 : 1;
}

int DumpCases(const std::string &dir) {
    for (const Case &c : TheCorpus().cases) {
        const Rendered r = Render(c);
        std::ofstream samples(dir + "/" + c.name + ".f32", std::ios::binary);
        samples.write(reinterpret_cast<const char *>(r.out.data()),
                      static_cast<std::streamsize>(r.out.size() * sizeof(float)));
        std::ofstream log(dir + "/" + c.name + ".log");
        for (const qvxtest::LogLine &line : r.log)
            log << line.priority << ' ' << line.tag << ": " << line.text << '\n';
        if (!samples || !log) {
            std::fprintf(stderr, "cannot write into %s\n", dir.c_str());
            return 1;
        }
    }
    std::printf("dumped %zu cases into %s\n", TheCorpus().cases.size(), dir.c_str());
    return 0;
}

// ---- Tests ---------------------------------------------------------------------------

// One test per case, named after it, so that ctest -R picks cases by name.
class CaseDigest : public ::testing::Test {
  public:
    explicit CaseDigest(size_t index) : index_(index) {}
    void TestBody() override;

  private:
    size_t index_;
};

void CaseDigest::TestBody() {
    RecordProperty("libm", Libm().description);
    const Case &c = TheCorpus().cases[index_];
    const auto entry = Committed().entries.find(c.name);
    if (entry == Committed().entries.end()) {
        FAIL() << "case " << c.name << " has no line in " << QVX_CORPUS_DIGESTS;
    }
    const Rendered r = Render(c);
    // Independent of libm: the call keeps to the buffer it was given.
    EXPECT_TRUE(r.guardIntact) << "case " << c.name << ": the call wrote past the "
                               << r.out.size() << " output samples it may write";
    const Digests &want = entry->second;
    if (!Libm().digestsHold) {
        // A match still proves nothing moved; a mismatch here cannot tell a
        // fault of the library from a libm result one ulp away.
        if (r.digests.output == want.output && r.digests.log == want.log &&
            r.digests.state == want.state) {
            return;
        }
        GTEST_SKIP() << "case " << c.name << ": digests differ from the committed ones, not "
                     << "comparable with this libm (" << Libm().description
                     << "); check on x86_64 with FMA or on arm64";
    }
    EXPECT_EQ(Hex(r.digests.output), Hex(want.output))
        << "case " << c.name << ": output digest moved (" << r.out.size() << " samples)";
    EXPECT_EQ(Hex(r.digests.log), Hex(want.log))
        << "case " << c.name << ": log digest moved (" << r.log.size() << " lines)";
    EXPECT_EQ(Hex(r.digests.state), Hex(want.state)) << "case " << c.name << ": state digest moved";
}

void RegisterCaseTests() {
    for (size_t i = 0; i < TheCorpus().cases.size(); ++i) {
        ::testing::RegisterTest("CorpusDigest", TheCorpus().cases[i].name.c_str(), nullptr,
                                nullptr, __FILE__, __LINE__,
                                [i]() -> ::testing::Test * { return new CaseDigest(i); });
    }
}

// The file and the corpus name the same cases: a renamed or dropped case
// must not leave a digest that nothing checks any more.
TEST(CorpusDigestFile, ListsEachCaseOnce) {
    EXPECT_TRUE(Committed().problems.empty()) << ::testing::PrintToString(Committed().problems);
    std::map<std::string, int> names;
    for (const Case &c : TheCorpus().cases) ++names[c.name];
    for (const auto &[name, count] : names) {
        EXPECT_EQ(count, 1) << "case name " << name << " used " << count << " times";
        EXPECT_EQ(Committed().entries.count(name), 1u) << "no digest line for case " << name;
    }
    for (const auto &[name, digests] : Committed().entries) {
        EXPECT_EQ(names.count(name), 1u) << "digest line for unknown case " << name;
    }
}

// States the libm case once per run (not when tests are only listed).
class LibmReport : public ::testing::Environment {
    void SetUp() override { std::printf("libm: %s\n", Libm().description.c_str()); }
};

}  // namespace

int main(int argc, char **argv) {
    RegisterCaseTests();
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::string update = "--update-digests=";
        const std::string dump = "--dump-dir=";
        if (arg.rfind(update, 0) == 0) return WriteDigests(arg.substr(update.size()));
        if (arg.rfind(dump, 0) == 0) return DumpCases(arg.substr(dump.size()));
        std::fprintf(stderr, "unknown argument %s (--update-digests=<file> or --dump-dir=<dir>)\n",
                     arg.c_str());
        return 2;
    }
    ::testing::AddGlobalTestEnvironment(new LibmReport);
    return RUN_ALL_TESTS();
}
