// The log lines of the walk.
#ifndef QVX_RENDER_EVENT_LOG_H
#define QVX_RENDER_EVENT_LOG_H

#include "src/core/render_context.h"
#include "src/render/walk_outcome.h"

namespace qvx {

void LogEvent(const HapEvent *event);
// First eight points of every curve; repeated for every event.
void LogCurves(const CvPara *cvPara);
// The line that says why the walk ended early; nothing for a whole walk.
void LogWalkEnd(const RenderContext *ctx, const WalkOutcome &outcome);

}  // namespace qvx

#endif
