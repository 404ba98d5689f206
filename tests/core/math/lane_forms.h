// The lane forms of the library's sine and cosine this build and CPU run,
// each over a span, for the exhaustive check.
#ifndef QVX_TESTS_CORE_MATH_LANE_FORMS_H
#define QVX_TESTS_CORE_MATH_LANE_FORMS_H

#include <stdint.h>

#include <vector>

struct LaneForm {
    const char *name;
    bool cosine;
    // out[i] = sine or cosine of in[i], i < n (n a multiple of 8).
    void (*run)(const float *in, float *out, int32_t n);
};

std::vector<LaneForm> LaneForms();

#endif
