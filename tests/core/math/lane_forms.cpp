// The baseline form (4 lanes: SSE2 or NEON) and, on x86_64 CPUs with
// AVX2, the 8-lane form, each compiled as in the library.
#include "lane_forms.h"

#include "lane_forms_avx2.h"

#define QVX_SIMD_NS exhaustive_base
#define QVX_SIMD_LANES 4
#include "src/core/simd/sincos_lanes.h"
#include "lane_forms_run.h"

std::vector<LaneForm> LaneForms() {
    std::vector<LaneForm> forms = {{"4-wide", false, &RunLanes<false>},
                                    {"4-wide", true, &RunLanes<true>}};
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) {
        forms.push_back({"8-wide", false, &SinAvx2});
        forms.push_back({"8-wide", true, &CosAvx2});
    }
#endif
    return forms;
}
