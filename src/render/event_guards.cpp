#include "render/event_guards.h"

#include <math.h>
#include <stdlib.h>

#include "interface/log.h"
#include "interface/numeric.h"
#include "simd/kernels.h"

namespace qvx {

EventSpan SpanOf(const HapEvent *event, float fs) {
    EventSpan span;
    span.evS = TruncToInt64(floorf(event->start * fs));
    // A type-0 transient is given a nominal 40 ms.
    span.evD = static_cast<double>(event->type) > 0.000001
                   ? TruncToInt64(floorf(event->duration * fs))
                   : TruncToInt64(floorf(fs * 0.04f));
    return span;
}

bool SpanExceedsClip(const EventSpan &span, int32_t totalTimeLen) {
    return span.evD > static_cast<int64_t>(totalTimeLen) - span.evS;
}

float *TakeScratch(int64_t samples, int32_t eventIndex) {
    float *scratch =
        static_cast<float *>(calloc(static_cast<size_t>(samples > 0 ? samples : 1), sizeof(float)));
    if (!scratch) QVX_LOG("Event %d: not enough memory for its waveform; walk ended", eventIndex);
    return scratch;
}

bool VoltageIsFinite(const float *scratch, int32_t count, int32_t eventIndex) {
    if (simd::Kernels().allFinite(scratch, count)) return true;
    QVX_LOG("Event %d: drive voltage is not finite (force factor reaches zero?); walk ended",
            eventIndex);
    return false;
}

bool SpanStayedFinite(bool normalisedFinite, float *span, int32_t n, int32_t eventIndex) {
    if (normalisedFinite) return true;
    int32_t replaced = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (!isfinite(span[i])) {
            span[i] = 0.0f;
            ++replaced;
        }
    }
    QVX_LOG("Event %d: %d drive samples were not finite and are set to 0; walk ended", eventIndex,
            replaced);
    return false;
}

}  // namespace qvx
