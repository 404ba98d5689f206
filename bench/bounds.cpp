#include "bench/bounds.h"

namespace qvxbench {

using qvx::simd::Target;

void BaseSines(const float *angles, float *sines, int32_t count);
#if defined(__x86_64__)
void Avx2Sines(const float *angles, float *sines, int32_t count);
#endif

std::vector<SineForm> SineForms() {
    std::vector<SineForm> forms;
#if defined(__x86_64__)
    forms.push_back({Target::kSse2, &BaseSines});
    if (qvx::simd::KernelsFor(Target::kAvx2)) forms.push_back({Target::kAvx2, &Avx2Sines});
#elif defined(__aarch64__)
    forms.push_back({Target::kNeon, &BaseSines});
#endif
    return forms;
}

}  // namespace qvxbench
