// The log lines of the walk.
#ifndef QVX_RENDER_EVENT_LOG_H
#define QVX_RENDER_EVENT_LOG_H

#include "src/core/log_lines.h"
#include "src/core/render_context.h"
#include "src/render/walk_outcome.h"

namespace qvx {

void LogEvent(const HapEvent *event);
// First eight points of every curve; repeated for every event.
void LogCurves(const CvPara *cvPara);

// The line that says why the walk ended early, as its fixed format and
// arguments handed to `emit`; nothing for a whole walk. The log writes it
// during the call, and the project's hosts format the same text afterwards
// from the outcome alone, so neither has to search the other's log.
template <typename Emit>
void EmitWalkEnd(const WalkOutcome &o, Emit &&emit) {
    switch (o.end) {
        case WalkEnd::kNone:
            return;
        case WalkEnd::kSpanPastClip:
            emit(logline::kSpanPastClip);
            return;
        case WalkEnd::kWavePastClip:
            emit(logline::kWavePastClip);
            return;
        case WalkEnd::kContinuousDoesNotFit:
            emit(logline::kContinuousDoesNotFit);
            return;
        case WalkEnd::kStartsBeforeClip:
            emit(logline::kStartsBeforeClip, o.eventIndex, static_cast<double>(o.eventStart));
            return;
        case WalkEnd::kNoMemoryForCurves:
            emit(logline::kNoMemoryForCurves);
            return;
        case WalkEnd::kNoMemoryForWaveform:
            emit(logline::kNoMemoryForWaveform, o.eventIndex);
            return;
        case WalkEnd::kVoltageNotFinite:
            emit(logline::kVoltageNotFinite, o.eventIndex);
            return;
        case WalkEnd::kSpanNotFinite:
            emit(logline::kSpanNotFinite, o.eventIndex, o.replacedSamples);
            return;
    }
}

void LogWalkEnd(const WalkOutcome &outcome);

}  // namespace qvx

#endif
