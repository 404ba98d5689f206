// Every argument of the library's own elementary functions against the
// platform's math library (the reference they reproduce on this project's
// Linux hosts): all 2^32 floats for sinf, cosf, expf and logf and for the
// lane forms of sine and cosine, every float-derived argument of the double
// exp and sin the library forms (and the single-precision 1 - sin of the
// amplitude shape), and for powf the mapping's domain (every magnitude
// from 10^-6 to 2 with the profile exponents that occur) plus 10^9 random
// pairs. Prints the mismatch count of each and fails on any; with a word,
// runs only the comparisons whose description contains it ("lanes": the lane
// forms alone, seconds for a change to them; "powf": both powf checks).
//
//     qvx_math_exhaustive [threads] [word]
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "src/core/math/elementary.h"
#include "float_bits.h"

#include "lane_forms.h"

namespace {

using qvxmathtest::BitsOf;
using qvxmathtest::FloatOf;

int threadCount = 8;

// Runs check(i) for i in [0, count) on every thread; returns the mismatches.
uint64_t Parallel(uint64_t count, const std::function<uint64_t(uint64_t, uint64_t)> &range) {
    std::atomic<uint64_t> total{0};
    std::vector<std::thread> threads;
    const uint64_t chunk = (count + threadCount - 1) / threadCount;
    for (int t = 0; t < threadCount; ++t) {
        const uint64_t begin = chunk * t, end = begin + chunk < count ? begin + chunk : count;
        threads.emplace_back([&, begin, end] { total += range(begin, end); });
    }
    for (std::thread &t : threads) t.join();
    return total;
}

uint64_t EveryFloat(float (*own)(float), float (*reference)(float)) {
    return Parallel(1ull << 32, [&](uint64_t begin, uint64_t end) {
        uint64_t bad = 0;
        for (uint64_t b = begin; b < end; ++b) {
            const float x = FloatOf(static_cast<uint32_t>(b));
            bad += BitsOf(own(x)) != BitsOf(reference(x));
        }
        return bad;
    });
}

// Every float through a lane form of sine or cosine against the scalar function.
uint64_t EveryFloatInLanes(LaneForm form) {
    return Parallel(1ull << 24, [&](uint64_t begin, uint64_t end) {
        uint64_t bad = 0;
        float in[256], out[256];
        for (uint64_t block = begin; block < end; ++block) {
            for (int k = 0; k < 256; ++k) in[k] = FloatOf(static_cast<uint32_t>(256 * block + k));
            form.run(in, out, 256);
            for (int k = 0; k < 256; ++k) {
                const float expected = form.cosine ? qvx::math::CosF(in[k]) : qvx::math::SinF(in[k]);
                bad += BitsOf(out[k]) != BitsOf(expected);
            }
        }
        return bad;
    });
}

uint64_t ExpOfEveryFloat() {
    return Parallel(1ull << 32, [&](uint64_t begin, uint64_t end) {
        uint64_t bad = 0;
        for (uint64_t b = begin; b < end; ++b) {
            // The smoothing pole's argument, -2 pi q for a float q.
            const double x = -6.28318530718 * static_cast<double>(FloatOf(static_cast<uint32_t>(b)));
            const double own = qvx::math::Exp(x), reference = exp(x);
            bad += BitsOf(own) != BitsOf(reference);
        }
        return bad;
    });
}

uint64_t ExpToSingleOfEveryFloat() {
    return Parallel(1ull << 32, [&](uint64_t begin, uint64_t end) {
        uint64_t bad = 0;
        for (uint64_t b = begin; b < end; ++b) {
            const double x = -6.28318530718 * static_cast<double>(FloatOf(static_cast<uint32_t>(b)));
            bad += BitsOf(qvx::math::ExpToSingle(x)) != BitsOf(static_cast<float>(exp(x)));
        }
        return bad;
    });
}

uint64_t SinOfEveryFloat() {
    return Parallel(1ull << 32, [&](uint64_t begin, uint64_t end) {
        uint64_t bad = 0;
        for (uint64_t b = begin; b < end; ++b) {
            // The amplitude shape's argument, q + pi/2 for a float q.
            const double x = static_cast<double>(FloatOf(static_cast<uint32_t>(b))) + 1.57079632679;
            bad += BitsOf(qvx::math::Sin(x)) != BitsOf(sin(x));
        }
        return bad;
    });
}

uint64_t OneMinusSinOfEveryFloat() {
    return Parallel(1ull << 32, [&](uint64_t begin, uint64_t end) {
        uint64_t bad = 0;
        for (uint64_t b = begin; b < end; ++b) {
            const double x = static_cast<double>(FloatOf(static_cast<uint32_t>(b))) + 1.57079632679;
            bad += BitsOf(qvx::math::OneMinusSinF(x)) != BitsOf(static_cast<float>(1.0 - sin(x)));
        }
        return bad;
    });
}

uint64_t PowOfTheMappingDomain() {
    // Intensity magnitudes from 10^-6 (below it the mapping skips the power)
    // to 2, to the negated profile exponents (made profiles use 0 to 1).
    const float exponents[] = {-1.0f, -0.75f, -0.6f, -0.5f, -0.3f, -0.25f, -0.1f, 0.0f, 0.5f};
    const uint32_t first = BitsOf(1e-6f), last = BitsOf(2.0f);
    return Parallel(last - first + 1, [&](uint64_t begin, uint64_t end) {
        uint64_t bad = 0;
        for (uint64_t i = begin; i < end; ++i) {
            const float x = FloatOf(static_cast<uint32_t>(first + i));
            for (float y : exponents) bad += BitsOf(qvx::math::PowF(x, y)) != BitsOf(powf(x, y));
        }
        return bad;
    });
}

uint64_t PowOfRandomPairs(uint64_t pairs) {
    return Parallel(pairs, [&](uint64_t begin, uint64_t end) {
        std::mt19937_64 rng(begin);
        uint64_t bad = 0;
        for (uint64_t i = begin; i < end; ++i) {
            const uint64_t r = rng();
            const float x = FloatOf(static_cast<uint32_t>(r)), y = FloatOf(static_cast<uint32_t>(r >> 32));
            bad += BitsOf(qvx::math::PowF(x, y)) != BitsOf(powf(x, y));
        }
        return bad;
    });
}

}  // namespace

int main(int argc, char **argv) {
    if (argc > 1) threadCount = atoi(argv[1]) > 0 ? atoi(argv[1]) : 1;
    const char *word = argc > 2 ? argv[2] : "";
    uint64_t total = 0;
    const auto report = [&](const std::string &what, const std::function<uint64_t()> &check) {
        if (what.find(word) == std::string::npos) return;
        const uint64_t bad = check();
        printf("%-44s %llu mismatches\n", what.c_str(), static_cast<unsigned long long>(bad));
        fflush(stdout);
        total += bad;
    };
    for (const LaneForm &form : LaneForms()) {
        const std::string what = std::string(form.cosine ? "cosine" : "sine") + " in " + form.name +
                                 " lanes, all 2^32 arguments";
        report(what, [&] { return EveryFloatInLanes(form); });
    }
    report("sinf, all 2^32 arguments",
           [] { return EveryFloat(qvx::math::SinF, [](float x) { return sinf(x); }); });
    report("cosf, all 2^32 arguments",
           [] { return EveryFloat(qvx::math::CosF, [](float x) { return cosf(x); }); });
    report("expf, all 2^32 arguments",
           [] { return EveryFloat(qvx::math::ExpF, [](float x) { return expf(x); }); });
    report("logf, all 2^32 arguments",
           [] { return EveryFloat(qvx::math::LogF, [](float x) { return logf(x); }); });
    report("exp(-2 pi q), all 2^32 float q", ExpOfEveryFloat);
    report("exp(-2 pi q) to single, all 2^32 float q", ExpToSingleOfEveryFloat);
    report("sin(q + pi/2), all 2^32 float q", SinOfEveryFloat);
    report("1 - sin(q + pi/2) to single, all 2^32 q", OneMinusSinOfEveryFloat);
    report("powf, mapping domain x 9 exponents", PowOfTheMappingDomain);
    report("powf, 10^9 random pairs", [] { return PowOfRandomPairs(1000000000ull); });
    return total == 0 ? 0 : 1;
}
