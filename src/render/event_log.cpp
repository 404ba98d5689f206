#include "src/render/event_log.h"

#include "src/core/log.h"
#include "src/core/log_lines.h"

#include <stdio.h>

namespace qvx {

void LogEvent(const HapEvent *e) {
    QVX_LOG(logline::kEvent, static_cast<double>(e->start), static_cast<double>(e->type),
            static_cast<double>(e->duration), static_cast<double>(e->intensity),
            static_cast<double>(e->sharpness));
}

// Expands to eight arguments and reads eight slots whatever the curve's length, so unused slots
// are printed as well and QVX_CURVE_SLOTS must be at least 8.
#define QVX_EIGHT(a)                                                                           \
    static_cast<double>((a)[0]), static_cast<double>((a)[1]), static_cast<double>((a)[2]),     \
        static_cast<double>((a)[3]), static_cast<double>((a)[4]), static_cast<double>((a)[5]), \
        static_cast<double>((a)[6]), static_cast<double>((a)[7])

void LogCurves(const CvPara *cv) {
    for (int32_t j = 0; j < cv->intsyCurveNum; ++j) {
        // Curves lie back to back, QVX_CURVE_SLOTS apart; times and values share the same offset.
        const float *t = cv->intsyTime + static_cast<size_t>(QVX_CURVE_SLOTS) * j;
        const float *v = cv->intsyValue + static_cast<size_t>(QVX_CURVE_SLOTS) * j;
        QVX_LOG(logline::kIntensityCurve, QVX_EIGHT(t), QVX_EIGHT(v));
    }
    for (int32_t j = 0; j < cv->sharpCurveNum; ++j) {
        const float *t = cv->sharpTime + static_cast<size_t>(QVX_CURVE_SLOTS) * j;
        const float *v = cv->sharpValue + static_cast<size_t>(QVX_CURVE_SLOTS) * j;
        QVX_LOG(logline::kSharpnessCurve, QVX_EIGHT(t), QVX_EIGHT(v));
    }
}

#undef QVX_EIGHT

void LogWalkEnd(const WalkOutcome &o) {
    EmitWalkEnd(o, [](const char *format, auto... args) { QVX_LOG(format, args...); });
}

int FormatWalkEnd(const WalkOutcome &o, char *line, size_t size) {
    if (size > 0) line[0] = '\0';
    int length = 0;
    EmitWalkEnd(o, [&](const char *format, auto... args) { length = snprintf(line, size, format, args...); });
    return length;
}

}  // namespace qvx
