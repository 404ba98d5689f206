// The per-event log lines of the walk.
#ifndef QVX_RENDER_EVENT_LOG_H
#define QVX_RENDER_EVENT_LOG_H

#include "core/records.h"

namespace qvx {

void LogEvent(const HapEvent *event);
// First eight points of every curve; repeated for every event.
void LogCurves(const CvPara *cvPara);

}  // namespace qvx

#endif
