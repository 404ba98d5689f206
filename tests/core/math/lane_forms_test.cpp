// The lane forms of sine and cosine (core/simd/sincos_lanes.h) against the
// scalar functions, bit for bit, at the arguments where the lanes change
// path: quadrant boundaries inside a vector (both polynomials in one), the
// ends of the lanes' range, the scalar code's own path boundaries, the
// arguments whose result lies too close to a rounding boundary for the lanes
// to settle, and values that are not finite, each at every lane position
// among ordinary ones. qvx_math_exhaustive runs every float through the same forms.
#include <gtest/gtest.h>
#include <math.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "src/core/math/elementary.h"
#include "float_bits.h"
#include "lane_forms.h"

namespace {

using qvxmathtest::BitsOf;
using qvxmathtest::FloatOf;

constexpr int kBlock = 8;  // the widest form's lanes; every form runs whole blocks

// Floats around x: the `below` floats under it, x, and those above.
void AppendAround(std::vector<float> *out, float x, int below, int above) {
    const uint32_t b = BitsOf(x);
    for (int k = -below; k <= above; ++k) out->push_back(FloatOf(b + static_cast<uint32_t>(k)));
}

struct Case {
    const char *what;
    std::vector<float> arguments;
};

// Eight consecutive floats around every quadrant boundary (odd multiples
// of pi/4) up to 120, of both signs: the quadrant changes inside the block.
Case QuadrantBoundaries() {
    Case c{"quadrant boundaries", {}};
    for (int k = 1; k < 153; k += 2) {
        const float boundary = static_cast<float>(k * 0.78539816339744830962);
        AppendAround(&c.arguments, boundary, 3, 4);
        AppendAround(&c.arguments, -boundary, 4, 3);
    }
    return c;
}

// Floats around the ends of the lanes' range (2^-12 and 120) and the
// scalar code's unreduced range (0.75).
Case RangeEnds() {
    Case c{"range ends", {}};
    for (float edge : {0x1p-12f, 0.75f, 120.0f}) {
        AppendAround(&c.arguments, edge, 4, 3);
        AppendAround(&c.arguments, -edge, 3, 4);
    }
    return c;
}

// Each special argument in every lane position of a block of ordinary ones.
Case EveryLane(const char *what, const std::vector<float> &specials) {
    Case c{what, {}};
    for (float special : specials) {
        for (int lane = 0; lane < kBlock; ++lane) {
            for (int k = 0; k < kBlock; ++k) {
                c.arguments.push_back(k == lane ? special : 0.37f + 0.61f * static_cast<float>(k));
            }
        }
    }
    return c;
}

// Arguments whose sine or cosine in double lies within the rounding margin
// of a point half-way between two floats, where the lanes hand the vector
// to the scalar function, and the arguments of elementary_test.cpp's fixed
// cases; with both signs.
std::vector<float> HalfWayArguments() {
    std::vector<float> x;
    for (uint32_t b : {0x39800000u, 0x3f12f6a5u, 0x3fb3af96u, 0x3fc90fdbu, 0x40490fdbu, 0x40a22fcdu,
                       0x416231d6u, 0x4202eb4bu, 0x427ce759u, 0x418a3adbu, 0x42a35c07u, 0x42e87a55u}) {
        x.push_back(FloatOf(b));
        x.push_back(FloatOf(b | 0x80000000u));
    }
    return x;
}

// Angles of a sweep: steps of about 0.13 radian, so that most blocks span
// a quadrant boundary.
Case SweepAngles() {
    Case c{"sweep angles", {}};
    for (int i = 0; i < 800; ++i) c.arguments.push_back(0.1335f * static_cast<float>(i) + 0.01f);
    return c;
}

std::vector<Case> Cases() {
    const float inf = INFINITY, nan = NAN;
    return {
        QuadrantBoundaries(),
        RangeEnds(),
        SweepAngles(),
        EveryLane("half-way arguments", HalfWayArguments()),
        EveryLane("specials", {0.0f, -0.0f, 0x1p-149f, -0x1p-126f, 1e-5f, inf, -inf, nan, 1e30f,
                               -3.4028235e38f, 12345.678f}),
    };
}

TEST(SineAndCosineLanes, EveryFormGivesTheScalarBitsWhereThePathsChange) {
    for (const LaneForm &form : LaneForms()) {
        for (const Case &c : Cases()) {
            std::vector<float> in = c.arguments;
            while (in.size() % kBlock != 0) in.push_back(1.0f);
            std::vector<float> out(in.size());
            form.run(in.data(), out.data(), static_cast<int32_t>(in.size()));
            int failures = 0;
            for (size_t i = 0; i < in.size(); ++i) {
                const float expected = form.cosine ? qvx::math::CosF(in[i]) : qvx::math::SinF(in[i]);
                const bool same = BitsOf(out[i]) == BitsOf(expected) || (isnan(out[i]) && isnan(expected));
                if (!same && ++failures <= 5) {
                    ADD_FAILURE() << (form.cosine ? "cosine" : "sine") << " in " << form.name << " lanes, "
                                  << c.what << ": argument bits " << std::hex << BitsOf(in[i])
                                  << ", lanes " << BitsOf(out[i]) << ", scalar " << BitsOf(expected);
                }
            }
        }
    }
}

}  // namespace
