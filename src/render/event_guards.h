// Checks that keep every event inside the clip and its drive finite,
// whatever the event or the profile holds.
#ifndef QVX_RENDER_EVENT_GUARDS_H
#define QVX_RENDER_EVENT_GUARDS_H

#include "core/records.h"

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

// Zero-filled scratch; a failed allocation logs and ends the walk (null).
float *TakeScratch(int64_t samples, int32_t eventIndex);

// A drive voltage that is not finite (a force factor reaching zero for the
// displacement, values beyond the float range) must not reach the output:
// false (logged) ends the walk before the event touches out.
bool VoltageIsFinite(const float *scratch, int32_t count, int32_t eventIndex);

// After normalisation, which reports whether its span came out finite: a
// span that did not has those samples set to 0 and the walk ends (false).
bool SpanStayedFinite(bool normalisedFinite, float *span, int32_t n, int32_t eventIndex);

}  // namespace qvx

#endif
