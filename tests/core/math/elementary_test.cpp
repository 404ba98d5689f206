// The library's own elementary functions against the platform's math library,
// which on this project's Linux hosts is the reference they reproduce, over
// the ranges the library reaches and a random sample of every argument; and
// at fixed arguments whose results a separately rounded evaluation gets wrong.
// The whole argument range is checked by qvx_math_exhaustive (see
// tests/core/math/CMakeLists.txt).
#include <gtest/gtest.h>
#include <math.h>
#include <stdint.h>
#include <string.h>

#include <random>

#include "src/core/math/elementary.h"
#include "float_bits.h"

namespace {

using qvxmathtest::BitsOf;
using qvxmathtest::FloatOf;

// Arguments per function; the cross build runs under emulation and samples less.
constexpr uint64_t kSamples = QVX_MATH_TEST_SAMPLES;

struct Fixed {
    float (*own)(float);
    const char *name;
    uint32_t x, expected;
};

// Arguments where the result differs with separately rounded steps (the
// reduction near a multiple of pi/2, the exponential's reduction): only the
// rebuilt fused evaluation gives these bits.
const Fixed kFixed[] = {
    {&qvx::math::CosF, "cosf", 0x418a3adbu, 0xb7b4f770u},
    {&qvx::math::CosF, "cosf", 0x418a3adcu, 0xb7a4f770u},
    {&qvx::math::CosF, "cosf", 0x418a3addu, 0xb794f770u},
    {&qvx::math::CosF, "cosf", 0x418a3adeu, 0xb784f770u},
    {&qvx::math::CosF, "cosf", 0x41bc76d9u, 0xbb803f6bu},
    {&qvx::math::CosF, "cosf", 0x4202eb4bu, 0x3e821ce2u},
    {&qvx::math::CosF, "cosf", 0x42687a55u, 0xb552257cu},
    {&qvx::math::CosF, "cosf", 0x4280ce28u, 0x34fdd672u},
    {&qvx::math::CosF, "cosf", 0x42870e40u, 0xbc866cc4u},
    {&qvx::math::CosF, "cosf", 0x42c55faau, 0xbe8a34d1u},
    {&qvx::math::CosF, "cosf", 0x42d8d23eu, 0xbcd25ea8u},
    {&qvx::math::CosF, "cosf", 0xc18a3adbu, 0xb7b4f770u},
    {&qvx::math::CosF, "cosf", 0xc18a3adcu, 0xb7a4f770u},
    {&qvx::math::CosF, "cosf", 0xc18a3addu, 0xb794f770u},
    {&qvx::math::CosF, "cosf", 0xc18a3adeu, 0xb784f770u},
    {&qvx::math::CosF, "cosf", 0xc1bc76d9u, 0xbb803f6bu},
    {&qvx::math::CosF, "cosf", 0xc202eb4bu, 0x3e821ce2u},
    {&qvx::math::CosF, "cosf", 0xc2687a55u, 0xb552257cu},
    {&qvx::math::CosF, "cosf", 0xc280ce28u, 0x34fdd672u},
    {&qvx::math::CosF, "cosf", 0xc2870e40u, 0xbc866cc4u},
    {&qvx::math::CosF, "cosf", 0xc2c55faau, 0xbe8a34d1u},
    {&qvx::math::CosF, "cosf", 0xc2d8d23eu, 0xbcd25ea8u},
    {&qvx::math::ExpF, "expf", 0x4202422fu, 0x56fc9f1cu},
    {&qvx::math::ExpF, "expf", 0xc27c65d9u, 0x11fa2993u},
    {&qvx::math::SinF, "sinf", 0x4255b0a9u, 0xbc7d08a9u},
    {&qvx::math::SinF, "sinf", 0x42a35c07u, 0xbadaa3b4u},
    {&qvx::math::SinF, "sinf", 0x42a35d44u, 0x3a44b889u},
    {&qvx::math::SinF, "sinf", 0x42a97360u, 0x3dc7b08au},
    {&qvx::math::SinF, "sinf", 0x42cf5854u, 0x382ee64eu},
    {&qvx::math::SinF, "sinf", 0x42e87a55u, 0xb5d2257cu},
    {&qvx::math::SinF, "sinf", 0xc255b0a9u, 0x3c7d08a9u},
    {&qvx::math::SinF, "sinf", 0xc2a35c07u, 0x3adaa3b4u},
    {&qvx::math::SinF, "sinf", 0xc2a35d44u, 0xba44b889u},
    {&qvx::math::SinF, "sinf", 0xc2a97360u, 0xbdc7b08au},
    {&qvx::math::SinF, "sinf", 0xc2cf5854u, 0xb82ee64eu},
    {&qvx::math::SinF, "sinf", 0xc2e87a55u, 0x35d2257cu},
};

TEST(ElementaryFunctions, RoundingBoundariesOfTheFusedEvaluation) {
    for (const Fixed &f : kFixed) {
        EXPECT_EQ(BitsOf(f.own(FloatOf(f.x))), f.expected)
            << f.name << "(" << FloatOf(f.x) << ") bits " << std::hex << f.x;
    }
}

// Compares own with reference at `count` arguments spread evenly over the
// bit patterns [first, last] and at as many random bit patterns.
template <class Own, class Reference>
void ExpectSameBits(const char *name, Own own, Reference reference, uint32_t first, uint32_t last,
                    uint64_t count) {
    std::mt19937 rng(12345);
    const uint64_t span = static_cast<uint64_t>(last) - first + 1;
    const uint64_t step = span / count > 0 ? span / count : 1;
    int failures = 0;
    const auto check = [&](uint32_t bits) {
        const float x = FloatOf(bits);
        if (BitsOf(own(x)) != BitsOf(reference(x)) && ++failures <= 5) {
            ADD_FAILURE() << name << "(" << x << "), bits " << std::hex << bits << ": own "
                          << own(x) << ", reference " << reference(x);
        }
    };
    for (uint64_t b = first; b <= last; b += step) check(static_cast<uint32_t>(b));
    for (uint64_t i = 0; i < count; ++i) check(rng());
    EXPECT_EQ(failures, 0) << name;
}

// Angles of the sweep and the fades stay below 16 radians.
TEST(ElementaryFunctions, SineAndCosineOfTheSweepsAngles) {
    ExpectSameBits("sinf", qvx::math::SinF, [](float x) { return sinf(x); }, 0, BitsOf(16.0f),
                   kSamples);
    ExpectSameBits("cosf", qvx::math::CosF, [](float x) { return cosf(x); }, 0, BitsOf(16.0f),
                   kSamples);
}

// Frequency mapping: logf of a frequency ratio, expf of up to its logarithm.
TEST(ElementaryFunctions, ExpAndLogOfTheFrequencyMapping) {
    ExpectSameBits("logf", qvx::math::LogF, [](float x) { return logf(x); }, BitsOf(1.0f),
                   BitsOf(1000.0f), kSamples);
    ExpectSameBits("expf", qvx::math::ExpF, [](float x) { return expf(x); }, 0, BitsOf(8.0f),
                   kSamples);
}

// With two NaN arguments the reference returns one of them: the first on
// x86_64, where the library's results are defined; arm64's math library
// prefers a signalling one and the second, which the library does not
// follow (no sample depends on which NaN it is).
bool SameNaNSum(float x, float y, float own, float reference) {
#if defined(__x86_64__)
    (void)x, (void)y, (void)own, (void)reference;
    return false;
#else
    return x != x && y != y && own != own && reference != reference;
#endif
}

// Intensity mapping: magnitudes from 10^-6 to 1 (and beyond) to profile
// exponents around 1, and random pairs of every kind.
TEST(ElementaryFunctions, PowerOfTheIntensityMapping) {
    std::mt19937 rng(777);
    std::uniform_real_distribution<float> magnitude(1e-6f, 2.0f), exponent(-4.0f, 4.0f);
    int failures = 0;
    for (uint64_t i = 0; i < 2 * kSamples; ++i) {
        const bool spread = (i & 1) != 0;
        const float x = spread ? FloatOf(rng()) : magnitude(rng);
        const float y = spread ? FloatOf(rng()) : exponent(rng);
        const float own = qvx::math::PowF(x, y), reference = powf(x, y);
        if (BitsOf(own) != BitsOf(reference) && !SameNaNSum(x, y, own, reference) &&
            ++failures <= 5) {
            ADD_FAILURE() << "powf(" << x << ", " << y << "): own " << own << ", reference "
                          << reference;
        }
    }
    EXPECT_EQ(failures, 0);
}

// The smoothing pole: exp(-2 pi q) for the float q = cutoff / rate.
TEST(ElementaryFunctions, ExpOfTheSmoothingPole) {
    ExpectSameBits(
        "exp", [](float q) { return qvx::math::Exp(-6.28318530718 * static_cast<double>(q)); },
        [](float q) { return exp(-6.28318530718 * static_cast<double>(q)); }, 0, BitsOf(1.0f),
        kSamples);
}

// The pole as the filter takes it, rounded to single: the unfused
// evaluation below |x| = 1, the fused one near a rounding boundary and beyond.
TEST(ElementaryFunctions, ExpOfTheSmoothingPoleToSingle) {
    ExpectSameBits(
        "exp to single",
        [](float q) { return qvx::math::ExpToSingle(-6.28318530718 * static_cast<double>(q)); },
        [](float q) { return static_cast<float>(exp(-6.28318530718 * static_cast<double>(q))); }, 0,
        BitsOf(1.0f), kSamples);
}

// The amplitude shape: sin(q + pi/2) for the float q = intensity * pi/2.
TEST(ElementaryFunctions, SinOfTheAmplitudeShape) {
    ExpectSameBits(
        "sin", [](float q) { return qvx::math::Sin(static_cast<double>(q) + 1.57079632679); },
        [](float q) { return sin(static_cast<double>(q) + 1.57079632679); }, 0, BitsOf(2.0f),
        kSamples);
}

// The amplitude shape in single precision, 1 - sin(q + pi/2): a polynomial
// near pi/2 (up to q = 1.6), the sine beyond.
TEST(ElementaryFunctions, OneMinusSinOfTheAmplitudeShape) {
    ExpectSameBits(
        "1 - sin",
        [](float q) { return qvx::math::OneMinusSinF(static_cast<double>(q) + 1.57079632679); },
        [](float q) {
            return static_cast<float>(1.0 - sin(static_cast<double>(q) + 1.57079632679));
        },
        0, BitsOf(2.0f), kSamples);
}

// Small q where the polynomial's own float differs from the reference's, whose
// 1 - sin rounds in steps of 2^-53: the margin must send these to the sine.
TEST(ElementaryFunctions, OneMinusSinWhereOnlyTheSineDecides) {
    const struct {
        uint32_t q, expected;
    } cases[] = {
        {0x00000000u, 0x00000000u},
        {0x38800001u, 0x31000000u},
        {0x39ea7960u, 0x33d6c21cu},
        {0x3ddc5720u, 0x3bbd770cu},
    };
    for (const auto &c : cases) {
        const double x = static_cast<double>(FloatOf(c.q)) + 1.57079632679;
        EXPECT_EQ(BitsOf(qvx::math::OneMinusSinF(x)), c.expected) << std::hex << c.q;
    }
}

TEST(ElementaryFunctions, SpecialValues) {
    const float inf = INFINITY, nan = NAN;
    for (float x : {0.0f, -0.0f, inf, -inf, nan, 1.0f, -1.0f, 0x1p-149f, -0x1p-149f, 0x1p-126f,
                    88.72284f, 88.72285f, -103.97208f, -103.279f, 3.4028235e38f}) {
        EXPECT_EQ(BitsOf(qvx::math::SinF(x)), BitsOf(sinf(x))) << "sinf " << x;
        EXPECT_EQ(BitsOf(qvx::math::CosF(x)), BitsOf(cosf(x))) << "cosf " << x;
        EXPECT_EQ(BitsOf(qvx::math::ExpF(x)), BitsOf(expf(x))) << "expf " << x;
        EXPECT_EQ(BitsOf(qvx::math::LogF(x)), BitsOf(logf(x))) << "logf " << x;
        EXPECT_EQ(BitsOf(qvx::math::Exp(x)), BitsOf(exp(static_cast<double>(x)))) << "exp " << x;
        EXPECT_EQ(BitsOf(qvx::math::Sin(x)), BitsOf(sin(static_cast<double>(x)))) << "sin " << x;
        for (float y : {0.0f, -0.0f, inf, -inf, nan, 1.0f, -1.0f, 2.0f, 3.0f, -3.0f, 0.5f, 1e10f}) {
            EXPECT_EQ(BitsOf(qvx::math::PowF(x, y)), BitsOf(powf(x, y)))
                << "powf " << x << ", " << y;
        }
    }
}

}  // namespace
