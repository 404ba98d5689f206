// The identity corpus: clips that between them take every road through the
// renderer, each rendered with a device profile and a motor made here.
//
// Everything is built in code from fixed numbers, and the bank waves are
// computed with + - * / only (no libm), so the inputs are the same bits on
// every architecture and compiler: a digest that moves was moved by the
// library, never by the corpus. Nothing here depends on the unit-test
// fixtures, so changes to those leave the committed digests alone.
#ifndef QVX_TESTS_CORPUS_CLIP_CORPUS_H
#define QVX_TESTS_CORPUS_CLIP_CORPUS_H

#include <quorvantelix.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qvxcorpus {

using Points = std::vector<std::pair<int32_t, int32_t>>;  // (ms, percent)

struct Clip {
    std::vector<int32_t> events;  // 9 raw words per event
    std::vector<int32_t> intsyTime, intsyValue, sharpTime, sharpValue;
    int32_t totalTime = 100;
    int32_t fs = 24000;
    // Overrides the count derived from the events (calls the library guards).
    bool forceEventNum = false;
    int32_t eventNum = 0;

    Clip &Event(int32_t startMs, int32_t type, int32_t durationMs, int32_t intensity,
                int32_t sharpness);
    Clip &Transient(int32_t startMs, int32_t durationMs, int32_t intensity, int32_t sharpness) {
        return Event(startMs, 0, durationMs, intensity, sharpness);
    }
    Clip &Continuous(int32_t startMs, int32_t durationMs, int32_t intensity, int32_t sharpness) {
        return Event(startMs, 1, durationMs, intensity, sharpness);
    }
    // Up to 64 points; the unused slots stay zero, which ends the curve.
    Clip &IntensityCurve(const Points &points);
    Clip &SharpnessCurve(const Points &points);
    HapSlicePara Para() const;
};

enum class Prefill { Zero, Ramp };

struct Case {
    std::string name;
    Clip clip;
    const DevPara *profile;
    LmpPara motor;
    Prefill prefill = Prefill::Zero;  // contents of out before the call
};

struct Corpus {
    // Owned profiles (176 KB each); the cases point at them.
    std::vector<std::unique_ptr<DevPara>> profiles;
    std::vector<Case> cases;
};

Corpus BuildCorpus();

// Output samples the call may write: the clip length in output samples, or
// 36000 on the fixed-wave path; 0 for a clip length that gives none.
int32_t OutputLength(const HapSlicePara &clip);

}  // namespace qvxcorpus

#endif
