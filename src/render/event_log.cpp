#include "render/event_log.h"

#include "core/log.h"

// The event line and the intensity dump carry a full-width colon (U+FF1A,
// UTF-8 EF BC 9A); readers of the device log match these lines as written.
#define QVX_FULLWIDTH_COLON "\xEF\xBC\x9A"

namespace qvx {

void LogEvent(const HapEvent *e) {
    QVX_LOG("evPara" QVX_FULLWIDTH_COLON " %f, %f, %f, %f, %f,", static_cast<double>(e->start),
            static_cast<double>(e->type), static_cast<double>(e->duration),
            static_cast<double>(e->intensity), static_cast<double>(e->sharpness));
}

#define QVX_EIGHT(a)                                                                           \
    static_cast<double>((a)[0]), static_cast<double>((a)[1]), static_cast<double>((a)[2]),     \
        static_cast<double>((a)[3]), static_cast<double>((a)[4]), static_cast<double>((a)[5]), \
        static_cast<double>((a)[6]), static_cast<double>((a)[7])

void LogCurves(const CvPara *cv) {
    // The "\n" is a line feed inside the one log line.
    for (int32_t j = 0; j < cv->intsyCurveNum; ++j) {
        const float *t = cv->intsyTime + static_cast<size_t>(QVX_CURVE_SLOTS) * j;
        const float *v = cv->intsyValue + static_cast<size_t>(QVX_CURVE_SLOTS) * j;
        QVX_LOG("Time" QVX_FULLWIDTH_COLON
                "%f, %f, %f, %f, %f, %f, %f, %f \nIntsy: %f, %f, %f, %f, %f, %f, %f, %f",
                QVX_EIGHT(t), QVX_EIGHT(v));
    }
    for (int32_t j = 0; j < cv->sharpCurveNum; ++j) {
        const float *t = cv->sharpTime + static_cast<size_t>(QVX_CURVE_SLOTS) * j;
        const float *v = cv->sharpValue + static_cast<size_t>(QVX_CURVE_SLOTS) * j;
        QVX_LOG("Time: %f, %f, %f, %f, %f, %f, %f, %f \nSharp: %f, %f, %f, %f, %f, %f, %f, %f",
                QVX_EIGHT(t), QVX_EIGHT(v));
    }
}

#undef QVX_EIGHT

}  // namespace qvx
