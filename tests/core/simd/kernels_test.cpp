// Every vector form of the kernels against the scalar definition, sample for
// sample and bit for bit, on random inputs of many lengths and alignments,
// with NaN, infinities, signed zeros and denormals among them. A NaN only
// has to meet a NaN: its payload is not part of any result (no NaN reaches
// the output), and the scalar code itself leaves the payload to the compiler.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "src/core/math/elementary.h"
#include "src/core/simd/kernels.h"
#include "tests/support/simd_target.h"

namespace {

using qvx::InverseModel;
using qvx::simd::KernelsFor;
using qvx::simd::KernelTable;
using qvx::simd::Target;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kDenormal = 1.0e-40f;

uint32_t BitsOf(float x) {
    uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

bool Same(float a, float b) { return (std::isnan(a) && std::isnan(b)) || BitsOf(a) == BitsOf(b); }

// Index of the first sample that differs, or -1.
int FirstDifference(const std::vector<float> &a, const std::vector<float> &b) {
    if (a.size() != b.size()) return 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!Same(a[i], b[i])) return static_cast<int>(i);
    }
    return -1;
}

// Lengths around every lane width and its multiples, odd tails, and longer spans.
std::vector<int32_t> Lengths() {
    std::vector<int32_t> n;
    for (int32_t i = 0; i <= 40; ++i) n.push_back(i);
    for (int32_t i : {63, 64, 65, 127, 128, 129, 255, 1000, 4099}) n.push_back(i);
    return n;
}

// Starts from 0 to 7 floats into an allocation, so that loads meet every alignment.
constexpr int32_t kOffsets = 8;

class Inputs {
  public:
    explicit Inputs(uint32_t seed) : rng_(seed) {}

    // Smooth-ish values in [-scale, scale]; with specials, about one sample
    // in eight is a NaN, an infinity, a signed zero, a denormal or an extreme.
    std::vector<float> Samples(int32_t n, bool specials, float scale = 2.0f) {
        std::uniform_real_distribution<float> value(-scale, scale);
        std::uniform_int_distribution<int> pick(0, 79);
        std::vector<float> v(static_cast<size_t>(n));
        for (float &x : v) {
            x = value(rng_);
            if (!specials) continue;
            switch (pick(rng_)) {
                case 0: x = kNaN; break;
                case 1: x = -kNaN; break;
                case 2: x = kInf; break;
                case 3: x = -kInf; break;
                case 4: x = 0.0f; break;
                case 5: x = -0.0f; break;
                case 6: x = kDenormal; break;
                case 7: x = -FLT_TRUE_MIN; break;
                case 8: x = FLT_MAX; break;
                case 9: x = -1.0e30f; break;
                default: break;
            }
        }
        return v;
    }

    int32_t Below(int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(rng_); }

  private:
    std::mt19937 rng_;
};

// A span of n samples at the given offset into its own allocation.
// Floats on both sides of every span, which no kernel may write: a lane
// stored past either end changes them.
constexpr int32_t kGuard = 16;
constexpr float kGuardValue = -12345.678f;

struct Span {
    std::vector<float> storage;
    int32_t offset;  // where the values start in storage
    size_t size;
    Span(const std::vector<float> &values, int32_t at)
        : storage(values.size() + static_cast<size_t>(at + 2 * kGuard), kGuardValue),
          offset(kGuard + at),
          size(values.size()) {
        std::copy(values.begin(), values.end(), storage.begin() + offset);
    }
    float *data() { return storage.data() + offset; }
    std::vector<float> Values(size_t n) const {
        return std::vector<float>(storage.begin() + offset, storage.begin() + offset + n);
    }
    bool GuardsKept() const {
        for (size_t i = 0; i < storage.size(); ++i) {
            const bool inside = i >= static_cast<size_t>(offset) && i < offset + size;
            if (!inside && BitsOf(storage[i]) != BitsOf(kGuardValue)) return false;
        }
        return true;
    }
};

class KernelForms : public ::testing::TestWithParam<Target> {
  protected:
    void SetUp() override {
        form_ = KernelsFor(GetParam());
        if (!form_) GTEST_SKIP() << "this build or CPU has no such form";
    }
    const KernelTable &Scalar() const { return *KernelsFor(Target::kScalar); }
    const KernelTable &Form() const { return *form_; }

    // Runs op on a copy of values through both forms and compares the spans.
    template <class Op>
    void ExpectSameInPlace(const std::vector<float> &values, int32_t offset, Op op,
                           const std::string &what) {
        Span expected(values, 0), actual(values, offset);
        op(Scalar(), expected.data());
        op(Form(), actual.data());
        const int d = FirstDifference(expected.Values(values.size()), actual.Values(values.size()));
        EXPECT_EQ(d, -1) << what << ", n " << values.size() << ", offset " << offset
                         << (d >= 0 ? ": scalar " + std::to_string(expected.data()[d]) + ", " +
                                          Form().name + " " + std::to_string(actual.data()[d])
                                    : "");
        EXPECT_TRUE(actual.GuardsKept()) << what << ", n " << values.size() << ", offset " << offset
                                         << ": " << Form().name << " wrote outside the span";
    }

  private:
    const KernelTable *form_ = nullptr;
};

TEST_P(KernelForms, AddInto) {
    Inputs in(1);
    for (int32_t n : Lengths()) {
        for (int32_t offset = 0; offset < kOffsets; offset += 3) {
            const std::vector<float> source = in.Samples(n, true);
            Span src(source, (offset + 1) % kOffsets);
            ExpectSameInPlace(in.Samples(n + 2, true), offset,
                              [&](const KernelTable &k, float *dest) { k.addInto(src.data(), dest, n); },
                              "addInto");
        }
    }
}

// Steps of the rate pairs the renderer uses, and others that land positions
// on and between source samples.
const float kSteps[] = {8000.0f / 48000.0f, 24000.0f / 48000.0f, 24000.0f / 8000.0f,
                        24000.0f / 24001.0f, 24000.0f / 31337.0f, 1.0f, 0.1f, 2.5f, 0.0f};

TEST_P(KernelForms, MixInside) {
    Inputs in(2);
    for (int32_t count : Lengths()) {
        if (count == 0) continue;
        const std::vector<float> source = in.Samples(count, true);
        for (float step : kSteps) {
            for (uint32_t destCount : {1u, 3u, 4u, 5u, 7u, 8u, 9u, 17u, 33u, 1000u, 6000u}) {
                // The renderer's condition for this form: every position inside.
                if (!(static_cast<float>(destCount - 1) * step < static_cast<float>(count))) continue;
                const int32_t offset = in.Below(kOffsets);
                const std::vector<float> dest = in.Samples(static_cast<int32_t>(destCount), true);
                const std::string what =
                    "count " + std::to_string(count) + ", step " + std::to_string(step);
                ExpectSameInPlace(dest, offset,
                                  [&](const KernelTable &k, float *d) {
                                      k.mixInside(source.data(), d, count, destCount, step);
                                  },
                                  "mixInside, " + what);
                float peaks[2];
                ExpectSameInPlace(dest, offset,
                                  [&](const KernelTable &k, float *d) {
                                      peaks[&k == &Scalar() ? 0 : 1] =
                                          k.mixInsidePeak(source.data(), d, count, destCount, step);
                                  },
                                  "mixInsidePeak, " + what);
                EXPECT_TRUE(Same(peaks[0], peaks[1])) << "mixInsidePeak, " << what;
            }
        }
    }
}

TEST_P(KernelForms, MixHoldingEndWithPositionsPastTheEndAndDegenerateSteps) {
    Inputs in(3);
    const float steps[] = {kNaN, kInf, -kInf, -1.0f, -0.0f, 0.0f, 1.0e-3f, 0.5f, 1.0f, 2.5f, 1.0e9f};
    for (int32_t count : {1, 2, 3, 5, 8, 9, 40, 1000}) {
        const std::vector<float> source = in.Samples(count, true);
        for (float step : steps) {
            for (int32_t destCount : Lengths()) {
                const int32_t offset = in.Below(kOffsets);
                ExpectSameInPlace(in.Samples(destCount, false), offset,
                                  [&](const KernelTable &k, float *dest) {
                                      k.mixHoldingEnd(source.data(), dest, count,
                                                      static_cast<uint32_t>(destCount), step);
                                  },
                                  "mixHoldingEnd, count " + std::to_string(count) + ", step " +
                                      std::to_string(step));
            }
        }
    }
}

// The largest destination length whose positions all lie inside the source
// (the renderer's condition for mixInside), or 0.
uint32_t LargestInside(int32_t count, float step) {
    uint32_t n = static_cast<uint32_t>(static_cast<double>(count) / step) + 2;
    while (n > 0 && !(static_cast<float>(n - 1) * step < static_cast<float>(count))) --n;
    return n;
}

// Steps whose vectors take windows of the source of every reach in every
// form (four lanes spreading over less than 1, 2 and 3 samples, eight over
// less than 6, and just past), mixed up to the last positions inside the
// source, so that the windowed vectors end at its last samples, and past
// them while holding the end. Then a long source, whose positions round
// coarsely, with spreads of a vector's lanes just below a whole number of
// samples.
TEST_P(KernelForms, MixThroughWindowsUpToTheEndOfTheSource) {
    Inputs in(11);
    struct Case {
        std::vector<int32_t> counts;
        std::vector<float> steps;
    };
    std::vector<int32_t> shortCounts;
    for (int32_t count = 1; count <= 40; ++count) shortCounts.push_back(count);
    for (int32_t count : {63, 64, 65, 1000}) shortCounts.push_back(count);
    const Case cases[] = {
        {shortCounts,
         {0.05f, 8000.0f / 48000.0f, 0.3f, 1.0f / 3.0f, 0.45f, 0.6f, 2.0f / 3.0f, 0.7f, 0.85f,
          0.86f, 0.99f}},
        {{1 << 17}, {0.33333f, 0.66666f, 0.857f}},
    };
    for (const Case &c : cases) {
        for (int32_t count : c.counts) {
            const std::vector<float> source = in.Samples(count, true);
            for (float step : c.steps) {
                const uint32_t largest = LargestInside(count, step);
                for (uint32_t back : {0u, 1u, 3u, 8u}) {
                    if (largest <= back) continue;
                    const uint32_t destCount = largest - back;
                    const std::string what = "count " + std::to_string(count) + ", step " +
                                             std::to_string(step) + ", destCount " +
                                             std::to_string(destCount);
                    const std::vector<float> dest = in.Samples(static_cast<int32_t>(destCount), true);
                    const int32_t offset = in.Below(kOffsets);
                    float peaks[2];
                    ExpectSameInPlace(dest, offset,
                                      [&](const KernelTable &k, float *d) {
                                          peaks[&k == &Scalar() ? 0 : 1] = k.mixInsidePeak(
                                              source.data(), d, count, destCount, step);
                                      },
                                      "mixInsidePeak, " + what);
                    EXPECT_TRUE(Same(peaks[0], peaks[1])) << "mixInsidePeak, " << what;
                    if (back != 0) continue;
                    ExpectSameInPlace(dest, offset,
                                      [&](const KernelTable &k, float *d) {
                                          k.mixInside(source.data(), d, count, destCount, step);
                                      },
                                      "mixInside, " + what);
                    const std::vector<float> longer = in.Samples(static_cast<int32_t>(destCount) + 13, false);
                    ExpectSameInPlace(longer, offset,
                                      [&](const KernelTable &k, float *d) {
                                          k.mixHoldingEnd(source.data(), d, count, destCount + 13, step);
                                      },
                                      "mixHoldingEnd, " + what);
                }
            }
        }
    }
}

TEST_P(KernelForms, InverseModel) {
    // A motor in the library's units, one whose force factor crosses zero
    // inside the displacement range (divisions by zero and by denormals), and
    // coefficients that overflow.
    const InverseModel models[] = {
        {0.0012f, 1369.1f, 0.123f, 4000.0f, 0.3f, 0.0015f, 8.0f, 1.2f},
        {0.001f, 394.78f, 0.0023f, 12000.0f, 0.5f, 0.5f, 8.0f, 1.0f},
        {1.0e30f, 1.0e30f, -1.0e30f, 24000.0f, 2.0f, 0.0f, 1.0e20f, 1.0e-30f},
    };
    Inputs in(4);
    for (const InverseModel &md : models) {
        for (int32_t n : Lengths()) {
            for (bool specials : {false, true}) {
                const int32_t offset = in.Below(kOffsets);
                ExpectSameInPlace(in.Samples(n, specials, 1.5f), offset,
                                  [&](const KernelTable &k, float *x) { k.inverseModel(x, n, md); },
                                  "inverseModel");
            }
        }
    }
}

TEST_P(KernelForms, PeakMagnitude) {
    Inputs in(5);
    for (int32_t n : Lengths()) {
        for (bool specials : {false, true}) {
            std::vector<float> values = in.Samples(n, specials);
            // The peak at every lane position, and negative zeros only.
            if (n > 0) values[static_cast<size_t>(in.Below(n))] = -7.5f;
            Span span(values, in.Below(kOffsets));
            EXPECT_TRUE(Same(Form().peakMagnitude(span.data(), n), Scalar().peakMagnitude(values.data(), n)))
                << "n " << n;
        }
        const std::vector<float> negativeZeros(static_cast<size_t>(n), -0.0f);
        EXPECT_EQ(BitsOf(Form().peakMagnitude(negativeZeros.data(), n)), BitsOf(0.0f));
        const std::vector<float> nans(static_cast<size_t>(n), kNaN);
        EXPECT_EQ(BitsOf(Form().peakMagnitude(nans.data(), n)), BitsOf(0.0f));
    }
}

TEST_P(KernelForms, DivideAllAndItsFiniteness) {
    Inputs in(6);
    const float divisors[] = {1.0f, 3.0f, 2.1052632f, -0.7f, 1.0e-38f, kDenormal, 0.0f, -0.0f, kInf, kNaN};
    for (float divisor : divisors) {
        for (int32_t n : Lengths()) {
            for (bool specials : {false, true}) {
                const std::vector<float> values = in.Samples(n, specials);
                bool finiteScalar = false, finiteForm = false;
                ExpectSameInPlace(values, in.Below(kOffsets),
                                  [&](const KernelTable &k, float *x) {
                                      (&k == &Scalar() ? finiteScalar : finiteForm) = k.divideAll(x, n, divisor);
                                  },
                                  "divideAll by " + std::to_string(divisor));
                EXPECT_EQ(finiteForm, finiteScalar) << "n " << n << ", divisor " << divisor;
            }
        }
    }
}

TEST_P(KernelForms, AllFiniteFindsOneBadSampleAnywhere) {
    Inputs in(7);
    for (int32_t n : Lengths()) {
        std::vector<float> values = in.Samples(n, false);
        values.push_back(kNaN);  // just past the span: must not be looked at
        Span span(values, in.Below(kOffsets));
        EXPECT_TRUE(Form().allFinite(span.data(), n)) << "n " << n;
        if (n > 70) continue;
        for (float bad : {kNaN, kInf, -kInf}) {
            for (int32_t at = 0; at < n; ++at) {
                std::vector<float> one = values;
                one[static_cast<size_t>(at)] = bad;
                EXPECT_FALSE(Form().allFinite(one.data(), n)) << "n " << n << ", at " << at;
            }
        }
        const std::vector<float> extremes(static_cast<size_t>(n), -FLT_MAX);
        EXPECT_TRUE(Form().allFinite(extremes.data(), n));
    }
}

TEST_P(KernelForms, ScaleAll) {
    Inputs in(8);
    for (float factor : {0.25f, 0.0123f, -3.0f, 1.0e30f, kDenormal, 0.0f, kInf, kNaN}) {
        for (int32_t n : Lengths()) {
            ExpectSameInPlace(in.Samples(n, true), in.Below(kOffsets),
                              [&](const KernelTable &k, float *x) { k.scaleAll(x, n, factor); },
                              "scaleAll by " + std::to_string(factor));
        }
    }
}

TEST_P(KernelForms, Fades) {
    Inputs in(9);
    for (int32_t len : Lengths()) {
        for (int32_t fadeLen : {0, 1, 3, 4, 5, 8, 9, len / 2, len}) {
            if (fadeLen > len) continue;
            const float d = 6.2831855f / static_cast<float>(2 * fadeLen);  // inf for no ramp
            const int32_t offset = in.Below(kOffsets);
            const std::vector<float> values = in.Samples(len, true);
            ExpectSameInPlace(values, offset,
                              [&](const KernelTable &k, float *x) { k.fadeIn(x, fadeLen, d); },
                              "fadeIn over " + std::to_string(fadeLen));
            ExpectSameInPlace(values, offset,
                              [&](const KernelTable &k, float *x) { k.fadeOut(x, len, fadeLen, d); },
                              "fadeOut over " + std::to_string(fadeLen));
        }
    }
}

// Lengths of sweep periods: below, at and around one vector and the groups
// of vectors the forms take together, the benchmark's periods of about 47
// samples, and longer ones.
std::vector<int32_t> PeriodLengths() {
    std::vector<int32_t> n = Lengths();
    for (int32_t i = 41; i <= 50; ++i) n.push_back(i);
    for (int32_t i : {71, 72, 73, 95, 96, 97, 191, 193}) n.push_back(i);
    return n;
}

// A ramp whose angles step by 2^-10 from `at` - 2^-10 `lane`, so that the
// sample `lane` takes the angle `at` exactly, with amplitude 1.
qvx::PeriodRamp AngleAt(float at, int32_t lane) {
    const float step = 0x1p-10f;
    return {1.0f, step, 0.0f, 1.0f, 0.0f, at - step * static_cast<float>(lane)};
}

TEST_P(KernelForms, SweepPeriod) {
    Inputs in(10);
    const float w = static_cast<float>(6.28318530718 / 8000.0);
    struct Case {
        const char *what;
        qvx::PeriodRamp ramp;
    };
    const Case cases[] = {
        // Vectors spanning about a radian: most take both polynomials, and
        // their quadrants change inside them.
        {"steady tone", {w, 170.0f, 0.0f, 0.5f, 0.0f, 0.0f}},
        {"rising sweep", {w, 150.0f, 20.0f, 0.1f, 0.8f, 1.2345f}},
        {"falling sweep", {w, 190.0f, -17.5f, 1.0f, -0.9f, 6.2f}},
        {"fast sweep to the end of the range", {w, 170.0f, 3000.0f, 1.0f, 0.0f, 0.5f}},
        {"negative angles", {w, -170.0f, 0.0f, 1.0f, 0.0f, -0.01f}},
        // Lanes outside the lanes' range, recomputed by the scalar function:
        // angle 0 in the first sample, angles below 2^-12, angles passing 120
        // inside a vector, and angles all beyond it.
        {"phase 0", {w, 170.0f, 0.0f, 1.0f, 0.0f, 0.0f}},
        {"angles from below 2^-12", {1.0f, 0x1p-16f, 0.0f, 1.0f, 0.0f, 0x1p-15f}},
        {"angles passing 120", {1.0f, 0.125f, 0.0f, 1.0f, 0.0f, 119.3f}},
        {"accumulated phase", {w, 170.0f, 3.0f, 0.3f, 0.01f, 12345.678f}},
        // Angles whose sine in double lies within the rounding margin of a
        // point half-way between two floats, in the first sample, in the
        // middle of a vector and in the last lane of one: the lanes hand
        // the vector to the scalar function.
        {"half-way angle in sample 0", AngleAt(0x1.445f9ap+2f, 0)},
        {"half-way angle in sample 5", AngleAt(0x1.598ec2p+2f, 5)},
        {"half-way angle in sample 7", AngleAt(0x1.20a696p+3f, 7)},
        {"half-way angle in sample 19", AngleAt(0x1.f9ceb2p+5f, 19)},
        // Values that are not finite.
        {"NaN frequency", {w, kNaN, 0.0f, 1.0f, 0.0f, 0.0f}},
        {"infinite amplitude", {w, 170.0f, 0.0f, kInf, 0.0f, 0.0f}},
        {"infinite phase", {w, 170.0f, 0.0f, 1.0f, 0.0f, kInf}},
    };
    for (const Case &c : cases) {
        for (int32_t n : PeriodLengths()) {
            ExpectSameInPlace(std::vector<float>(static_cast<size_t>(n), 0.0f), in.Below(kOffsets),
                              [&](const KernelTable &k, float *x) { k.sweepPeriod(x, n, c.ramp); },
                              std::string("sweepPeriod, ") + c.what);
        }
    }
}

// The sample a half-way ramp aims at takes exactly that angle, so the cases
// above reach the lanes' hand-over to the scalar function.
TEST(SweepRamps, AngleAtPlacesTheAngleInItsSample) {
    const float angle = 0x1.598ec2p+2f;  // 0x40acc761
    const qvx::PeriodRamp ramp = AngleAt(angle, 5);
    std::vector<float> sines(8);
    KernelsFor(Target::kScalar)->sweepPeriod(sines.data(), 8, ramp);
    EXPECT_EQ(BitsOf(sines[5]), BitsOf(qvx::math::SinF(angle)));
    EXPECT_EQ(BitsOf(((ramp.w * (ramp.halfDFreq * 0.625f + ramp.prevFreq)) * 5.0f) + ramp.phase),
              BitsOf(angle));
}

// The vector forms this architecture builds; one the CPU lacks is skipped.
#if defined(__x86_64__)
#define QVX_VECTOR_FORMS Target::kSse2, Target::kAvx2
#elif defined(__aarch64__)
#define QVX_VECTOR_FORMS Target::kNeon
#else
#define QVX_VECTOR_FORMS Target::kScalar  // compares the definition with itself
#endif

INSTANTIATE_TEST_SUITE_P(EveryVectorForm, KernelForms, ::testing::Values(QVX_VECTOR_FORMS),
                         [](const ::testing::TestParamInfo<Target> &info) {
                             return std::string(qvx::simd::TargetName(info.param));
                         });

TEST(KernelDispatch, TheHookForcesEachAvailableFormAndClears) {
    const Target all[] = {Target::kScalar, Target::kSse2, Target::kAvx2, Target::kNeon};
    int available = 0;
    for (Target t : all) {
        const KernelTable *table = KernelsFor(t);
        EXPECT_EQ(qvx::simd::ForceTarget(t), table != nullptr) << qvx::simd::TargetName(t);
        if (!table) continue;
        ++available;
        EXPECT_EQ(qvx::simd::Kernels().target, t);
        EXPECT_STREQ(qvx::simd::Kernels().name, qvx::simd::TargetName(t));
    }
    qvx::simd::ClearForcedTarget();
#if defined(__x86_64__) || defined(__aarch64__)
    EXPECT_GE(available, 2);  // the definition and the baseline vector form
    EXPECT_NE(qvx::simd::Kernels().target, Target::kScalar);
#endif
#if defined(__aarch64__)
    EXPECT_EQ(KernelsFor(Target::kSse2), nullptr);
    EXPECT_EQ(KernelsFor(Target::kAvx2), nullptr);
#endif
#if defined(__x86_64__)
    EXPECT_EQ(KernelsFor(Target::kNeon), nullptr);
#endif
    Target named;
    for (Target t : all) {
        ASSERT_TRUE(qvx::simd::TargetNamed(qvx::simd::TargetName(t), &named));
        EXPECT_EQ(named, t);
    }
    EXPECT_FALSE(qvx::simd::TargetNamed("avx512", &named));
    qvxtest::RestoreSimdTargetFromEnvironment();
}

}  // namespace
