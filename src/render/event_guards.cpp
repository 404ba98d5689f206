#include "src/render/event_guards.h"

#include <math.h>
#include <stdlib.h>

#include "src/core/design.h"
#include "src/core/numeric.h"
#include "src/core/simd/kernels.h"

namespace qvx {

EventSpan SpanOf(const HapEvent *event, float fs) {
    EventSpan span;
    span.evS = TruncToInt64(floorf(event->start * fs));
    span.evD = static_cast<double>(event->type) > 0.000001
                   ? TruncToInt64(floorf(event->duration * fs))
                   : TruncToInt64(floorf(fs * kTransientSpanS));
    return span;
}

bool SpanExceedsClip(const EventSpan &span, int32_t totalTimeLen) {
    return span.evD > static_cast<int64_t>(totalTimeLen) - span.evS;
}

float *TakeScratch(int64_t samples) {
    // At least one element is requested, because calloc of zero may return null, which callers
    // take for out of memory.
    return static_cast<float *>(
        calloc(static_cast<size_t>(samples > 0 ? samples : 1), sizeof(float)));
}

bool VoltageIsFinite(const float *scratch, int32_t count) {
    return simd::Kernels().allFinite(scratch, count);
}

int32_t ZeroNonFinite(float *span, int32_t n) {
    int32_t replaced = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (!isfinite(span[i])) {
            span[i] = 0.0f;
            ++replaced;
        }
    }
    return replaced;
}

}  // namespace qvx
