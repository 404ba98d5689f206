#include "src/render/event_log.h"

#include "src/core/log.h"
#include "src/core/log_lines.h"

namespace qvx {

void LogEvent(const HapEvent *e) {
    QVX_LOG(logline::kEvent, static_cast<double>(e->start), static_cast<double>(e->type),
            static_cast<double>(e->duration), static_cast<double>(e->intensity),
            static_cast<double>(e->sharpness));
}

#define QVX_EIGHT(a)                                                                           \
    static_cast<double>((a)[0]), static_cast<double>((a)[1]), static_cast<double>((a)[2]),     \
        static_cast<double>((a)[3]), static_cast<double>((a)[4]), static_cast<double>((a)[5]), \
        static_cast<double>((a)[6]), static_cast<double>((a)[7])

void LogCurves(const CvPara *cv) {
    for (int32_t j = 0; j < cv->intsyCurveNum; ++j) {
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

void LogWalkEnd(const RenderContext *ctx, const WalkOutcome &o) {
    switch (o.end) {
        case WalkEnd::kNone:
            return;
        case WalkEnd::kSpanPastClip:
            QVX_LOG(logline::kSpanPastClip);
            return;
        case WalkEnd::kWavePastClip:
            QVX_LOG(logline::kWavePastClip);
            return;
        case WalkEnd::kContinuousDoesNotFit:
            QVX_LOG(logline::kContinuousDoesNotFit);
            return;
        case WalkEnd::kStartsBeforeClip:
            QVX_LOG(logline::kStartsBeforeClip, o.eventIndex,
                    static_cast<double>(ctx->evPara->events[o.eventIndex].start));
            return;
        case WalkEnd::kNoMemoryForCurves:
            QVX_LOG(logline::kNoMemoryForCurves);
            return;
        case WalkEnd::kNoMemoryForWaveform:
            QVX_LOG(logline::kNoMemoryForWaveform, o.eventIndex);
            return;
        case WalkEnd::kVoltageNotFinite:
            QVX_LOG(logline::kVoltageNotFinite, o.eventIndex);
            return;
        case WalkEnd::kSpanNotFinite:
            QVX_LOG(logline::kSpanNotFinite, o.eventIndex, o.replacedSamples);
            return;
    }
}

}  // namespace qvx
