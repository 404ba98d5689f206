// The accent mix decides from a foreseen motion and writes the output in
// single precision: the same layers must give the same bits on every
// architecture, so its output is held to one digest here, on x86_64 and
// on arm64 alike. The layers are made by a rotation recurrence (no
// platform math), so the inputs are the same bits everywhere too.
#include <gtest/gtest.h>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "toolkit/session/accent_mix.h"

namespace {

using qvx_toolkit::Clip;
using qvx_toolkit::ClipEvent;

constexpr int32_t kRate = 24000;

// A tone of `hz` from `from` for `count` samples at `level`, added into `out`:
// cos and sin of one sample's turn are given as literals (170 Hz and 200 Hz at
// 24 kHz), so no math library is called.
void addTone(std::vector<float> &out, std::size_t from, std::size_t count, float level,
             float cosStep, float sinStep) {
    float c = 1.0f, s = 0.0f;
    for (std::size_t n = from; n < from + count && n < out.size(); ++n) {
        out[n] += level * s;
        const float c2 = c * cosStep - s * sinStep;
        const float s2 = s * cosStep + c * sinStep;
        c = c2;
        s = s2;
    }
}

constexpr float kCos170 = 0.99900978f, kSin170 = 0.04449120f;  // 2 pi 170 / 24000
constexpr float kCos200 = 0.99862953f, kSin200 = 0.05233596f;  // 2 pi 200 / 24000

LmpPara BuiltInLikeMotor() {
    LmpPara m{};
    m.mass = 2.5f;
    m.F0 = 170.0f;
    m.dampF = 463.888f;
    m.Re = 8.0f;
    m.X_limit = 2.828427f;
    m.Bl = 0.77087563f;
    m.Umax = 2.828427f;
    return m;
}

}  // namespace

TEST(AccentBits, TheMixIsTheSameBitsOnEveryArchitecture) {
    Clip clip;
    clip.fs = kRate;
    clip.totalTime = 2001;
    clip.events = {ClipEvent{0, qvx_clip::kTypeContinuous, 2000, 70, 50},
                   ClipEvent{300, qvx_clip::kTypeTransient, 0, 100, 50},
                   ClipEvent{900, qvx_clip::kTypeTransient, 0, 60, 80},
                   ClipEvent{1500, qvx_clip::kTypeTransient, 0, 30, 20}};
    const std::size_t size = static_cast<std::size_t>(kRate) * 2001 / 1000;
    std::vector<float> buzz(size, 0.0f), clicks(size, 0.0f);
    addTone(buzz, 0, static_cast<std::size_t>(kRate) * 2, 0.45f, kCos170, kSin170);
    const std::pair<int32_t, float> hits[] = {{300, 0.9f}, {900, 0.55f}, {1500, 0.3f}};
    for (const auto &[ms, level] : hits) {
        addTone(clicks, static_cast<std::size_t>(kRate / 1000 * ms), 240, level, kCos200, kSin200);
    }

    const std::vector<float> out =
        qvx_toolkit::mixAccents(clip, buzz, clicks, BuiltInLikeMotor());
    ASSERT_EQ(out.size(), size);
    // Not the plain sum: the clicks were weighed against the buzz.
    std::size_t changed = 0;
    for (std::size_t n = 0; n < size; ++n) changed += out[n] != buzz[n] + clicks[n] ? 1 : 0;
    EXPECT_GT(changed, 0u);

    const uint64_t digest = XXH3_64bits(out.data(), out.size() * sizeof(float));
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    EXPECT_STREQ(text, "ba046bbb40a49cbf") << "the accent mix's output moved";
}
