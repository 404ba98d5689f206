// Checks that keep every event inside the clip and its drive finite,
// whatever the event or the profile holds.
#ifndef QVX_RENDER_EVENT_GUARDS_H
#define QVX_RENDER_EVENT_GUARDS_H

#include "src/core/records.h"

namespace qvx {

// Sample positions are held in 64 bits and saturate there, so a start or a
// duration whose product with the rate leaves the int32 range still lands
// beyond the clip and fails its check, whatever its size.
struct EventSpan {
    int64_t evS;  // first output sample
    int64_t evD;  // nominal span, for the first clip-length check
};

EventSpan SpanOf(const HapEvent *event, float fs);
// evS of at least 0: the comparison cannot wrap.
bool SpanExceedsClip(const EventSpan &span, int32_t totalTimeLen);

// Zero-filled scratch; null when out of memory, which ends the walk.
float *TakeScratch(int64_t samples);

// A drive voltage that is not finite (a force factor reaching zero for the
// displacement, values beyond the float range) must not reach the output:
// false ends the walk before the event touches out.
bool VoltageIsFinite(const float *scratch, int32_t count);

// For a span whose normalisation did not come out finite: those samples are
// set to 0 (the walk then ends). Returns how many.
int32_t ZeroNonFinite(float *span, int32_t n);

}  // namespace qvx

#endif
