// The event walk: each event in stored order through mapping, synthesis and
// conditioning into the caller's output. The first event that fails a
// clip-length check ends the walk; what earlier events wrote stays.
#include <math.h>
#include <stdlib.h>

#include "drive/drive.h"
#include "interface/log.h"
#include "mapping/mapping.h"
#include "render/render.h"
#include "synth/synth.h"

namespace qvx {

namespace {

struct EventSpan {
    int32_t evS;  // first output sample
    int32_t evD;  // nominal span, for the first clip-length check
};

EventSpan SpanOf(const HapEvent *event, float fs) {
    EventSpan span;
    span.evS = static_cast<int32_t>(floorf(event->start * fs));
    // A type-0 transient is given a nominal 40 ms.
    span.evD = static_cast<double>(event->type) > 0.000001
                   ? static_cast<int32_t>(floorf(event->duration * fs))
                   : static_cast<int32_t>(floorf(fs * 0.04f));
    return span;
}

// The span check is made in 64 bits so a sum past the int32 range still fails.
bool SpanExceedsClip(const EventSpan &span, int32_t totalTimeLen) {
    return static_cast<int64_t>(span.evS) + span.evD > totalTimeLen;
}

void LogEvent(const HapEvent *e) {
    QVX_LOG("evPara\xEF\xBC\x9A %f, %f, %f, %f, %f,", static_cast<double>(e->start),
            static_cast<double>(e->type), static_cast<double>(e->duration),
            static_cast<double>(e->intensity), static_cast<double>(e->sharpness));
}

#define QVX_EIGHT(a) (double)(a)[0], (double)(a)[1], (double)(a)[2], (double)(a)[3], \
                     (double)(a)[4], (double)(a)[5], (double)(a)[6], (double)(a)[7]

// First eight points of every curve, repeated for every event.
void LogCurves(const CvPara *cv) {
    for (int32_t j = 0; j < cv->intsyCurveNum; ++j) {
        const float *t = cv->intsyTime + static_cast<size_t>(QVX_CURVE_SLOTS) * j;
        const float *v = cv->intsyValue + static_cast<size_t>(QVX_CURVE_SLOTS) * j;
        QVX_LOG("Time\xEF\xBC\x9A%f, %f, %f, %f, %f, %f, %f, %f \nIntsy: %f, %f, %f, %f, %f, %f, %f, %f",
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

// Returns false when the event ends the walk.
bool RenderTransient(const HapEvent *event, const EventSpan &span, const CvPara *cvPara,
                     const HapSlicePara *hapSlicePara, const LmpPara *LMP, RealIS *realIS,
                     const DevPara *devPara, float *out, int32_t totalTimeLen) {
    QVX_LOG("into Transient");
    if (SpanExceedsClip(span, totalTimeLen)) {
        QVX_LOG("evS + evD > totalTimeLen");
        return false;
    }
    const bool bankMode = BankMode(devPara);
    // The limitTable row of the mapping follows isAWave, so it is set first.
    isAWave = bankMode ? 1 : GetAwaveType(event->duration);
    ApplyCurves(cvPara, event, realIS, event->start);
    MapIntsySharp(false, devPara, realIS, realIS->intensity, realIS->sharpness);

    int32_t NearFreqIndex;
    int32_t AwaveLen;
    if (bankMode) {
        isAWave = 1;
        NearFreqIndex = SharpToBankIndex(devPara, realIS->sharpness);
        AwaveLen = static_cast<int32_t>(roundf(devPara->awaveLen[1][NearFreqIndex]));
    } else {
        isAWave = GetAwaveType(event->duration);
        NearFreqIndex = FindNearFreqIndex(devPara->WaveNum, devPara->awaveFreq, realIS->transFreq);
        // Stretched by native/target frequency: a lower target gives a longer wave.
        AwaveLen = static_cast<int32_t>(roundf(devPara->awaveLen[isAWave][NearFreqIndex] *
                                               devPara->awaveFreq[NearFreqIndex] /
                                               realIS->transFreq));
    }
    QVX_LOG("isAWave = %d, WaveNum = %d, NearFreqIndex = %d, AwaveLen = %d, Limit = %f", isAWave,
            devPara->WaveNum, NearFreqIndex, AwaveLen, static_cast<double>(realIS->limit));

    const float fs = static_cast<float>(hapSlicePara->fs);
    if (static_cast<float>(span.evS) + (static_cast<float>(AwaveLen) * fs) / 24000.0f >
        static_cast<float>(totalTimeLen)) {
        QVX_LOG("transient (evSPoint + AwaveLen) > totalTimeLen");
        return false;
    }

    float *scratch = static_cast<float *>(calloc(kTransientScratchLen, sizeof(float)));
    AwaveReSample(scratch, AwaveLen, kBankRate, NearFreqIndex, devPara, realIS->transFreq,
                  realIS->limit);
    DispToVoltage(scratch, AwaveLen, LMP, kBankRate);
    const int32_t n = static_cast<int32_t>(static_cast<float>(AwaveLen) * (fs / 24000.0f));
    float *span_out = out + span.evS;
    ReSampleMix(scratch, span_out, AwaveLen, static_cast<uint32_t>(n), kBankRate, hapSlicePara->fs);
    ZeroPhaseLowPass(span_out, n, hapSlicePara->fs);
    NormTransient(span_out, n, LMP, realIS->intensity);
    free(scratch);
    return true;
}

bool RenderContinuous(const HapEvent *event, const EventSpan &span, const CvPara *cvPara,
                      const HapSlicePara *hapSlicePara, const LmpPara *LMP, RealIS *realIS,
                      const DevPara *devPara, float *out, int32_t totalTimeLen) {
    QVX_LOG("into Continuous");
    // The event's own values, without curves: GenContinuous applies those per period.
    MapIntsySharp(true, devPara, realIS, event->intensity, event->sharpness);
    if (event->duration < 1.0f / realIS->contFreq || SpanExceedsClip(span, totalTimeLen)) {
        QVX_LOG("duration < 1T or evS + evD > totalTimeLen");
        return false;
    }
    const int32_t rate = cvPara->fs;
    const int32_t m = static_cast<int32_t>(floorf(event->duration * static_cast<float>(rate)));
    float *scratch = static_cast<float *>(calloc(static_cast<size_t>(m), sizeof(float)));
    const int32_t L = GenContinuous(cvPara, event, m, devPara, rate, scratch);
    FadeInOut(scratch, L, rate, devPara);
    DispToVoltage(scratch, L, LMP, rate);
    const float fs = static_cast<float>(hapSlicePara->fs);
    const int32_t n = static_cast<int32_t>(static_cast<float>(L) * (fs / static_cast<float>(rate)));
    float *span_out = out + span.evS;
    ReSampleMix(scratch, span_out, L, static_cast<uint32_t>(n), rate, hapSlicePara->fs);
    // Only waveforms of at most 1.1 s are smoothed.
    if (static_cast<double>(L) <= static_cast<double>(rate) * 1.1) {
        ZeroPhaseLowPass(span_out, n, hapSlicePara->fs);
    }
    NormContinuous(span_out, n, LMP);
    free(scratch);
    return true;
}

}  // namespace

void Calc(const CvPara *cvPara, const EvPara *evPara, const HapSlicePara *hapSlicePara,
          const LmpPara *LMP, RealIS *realIS, const DevPara *devPara, float *out,
          int32_t totalTimeLen) {
    const float fs = static_cast<float>(hapSlicePara->fs);
    for (int32_t i = 0; i < evPara->eventNum; ++i) {
        const HapEvent *event = &evPara->events[i];
        const EventSpan span = SpanOf(event, fs);
        LogEvent(event);
        LogCurves(cvPara);
        const bool rendered =
            IsContinuousType(event->type)
                ? RenderContinuous(event, span, cvPara, hapSlicePara, LMP, realIS, devPara, out,
                                   totalTimeLen)
                : RenderTransient(event, span, cvPara, hapSlicePara, LMP, realIS, devPara, out,
                                  totalTimeLen);
        if (!rendered) return;
    }
}

}  // namespace qvx
