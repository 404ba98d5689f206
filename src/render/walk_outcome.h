// Why the event walk ended, as a value: the renderer logs it, the entry point
// returns it to the project's own hosts, which thus need not read log text.
#ifndef QVX_RENDER_WALK_OUTCOME_H
#define QVX_RENDER_WALK_OUTCOME_H

#include <stddef.h>
#include <stdint.h>

namespace qvx {

enum class WalkEnd {
    kNone,                  // every event was rendered
    kSpanPastClip,          // a transient's nominal span runs past the clip
    kWavePastClip,          // a transient's wave runs past the clip
    kContinuousDoesNotFit,  // shorter than one period, or past the clip
    kStartsBeforeClip,
    kNoMemoryForCurves,
    kNoMemoryForWaveform,
    kVoltageNotFinite,
    kSpanNotFinite,
};

struct WalkOutcome {
    WalkEnd end = WalkEnd::kNone;
    // The event that ended the walk (-1: before the first event); with kNone
    // the number of events, all rendered. Either way, the events rendered
    // are those before it.
    int32_t eventIndex = 0;
    int32_t replacedSamples = 0;  // kSpanNotFinite: samples set to 0
    float eventStart = 0.0f;      // kStartsBeforeClip: the event's start in seconds
};

// Writes into line (at most size bytes, terminated) the text of the line the
// walk logged for why it ended early, or "" for a whole walk; returns the
// text's length as snprintf does.
int FormatWalkEnd(const WalkOutcome &outcome, char *line, size_t size);

}  // namespace qvx

#endif
