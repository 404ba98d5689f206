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

#include "tests/support/clip_builder.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qvxcorpus {

using qvxtest::Clip;
using qvxtest::Points;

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

}  // namespace qvxcorpus

#endif
