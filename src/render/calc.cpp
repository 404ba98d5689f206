// The event walk: each event in stored order through mapping, synthesis and
// conditioning into the caller's output. The first event that fails a
// clip-length check ends the walk; what earlier events wrote stays.
#include <math.h>
#include <stdlib.h>

#include <algorithm>

#include "drive/drive.h"
#include "interface/log.h"
#include "interface/numeric.h"
#include "mapping/mapping.h"
#include "render/event_guards.h"
#include "render/event_log.h"
#include "render/render.h"
#include "synth/synth.h"

namespace qvx {

namespace {

// Returns false when the event ends the walk.
bool RenderTransient(int32_t index, const HapEvent *event, const EventSpan &span,
                     const CurveSet *curves, const HapSlicePara *hapSlicePara, const LmpPara *LMP,
                     RealIS *realIS, const DevPara *devPara, float *out, int32_t totalTimeLen) {
    QVX_LOG("into Transient");
    if (SpanExceedsClip(span, totalTimeLen)) {
        QVX_LOG("evS + evD > totalTimeLen");
        return false;
    }
    const bool bankMode = BankMode(devPara);
    // The limitTable row of the mapping follows isAWave, so it is set first;
    // the bank row below is the same class.
    isAWave = bankMode ? 1 : GetAwaveType(event->duration);
    ApplyCurves(curves, event, realIS, event->start);
    MapIntsySharp(false, devPara, realIS, realIS->intensity, realIS->sharpness);

    int32_t NearFreqIndex;
    int32_t AwaveLen;
    if (bankMode) {
        NearFreqIndex =
            ClampBankIndex(SharpToBankIndex(devPara, realIS->sharpness), devPara->WaveNum);
        AwaveLen = TruncToInt32(roundf(devPara->awaveLen[1][NearFreqIndex]));
    } else {
        NearFreqIndex = ClampBankIndex(
            FindNearFreqIndex(devPara->WaveNum, devPara->awaveFreq, realIS->transFreq),
            devPara->WaveNum);
        // Stretched by native/target frequency: a lower target gives a longer wave.
        // A target of 0 Hz saturates to a wave that fails the check below.
        AwaveLen = TruncToInt32(roundf(devPara->awaveLen[isAWave][NearFreqIndex] *
                                       devPara->awaveFreq[NearFreqIndex] / realIS->transFreq),
                                0);
    }
    QVX_LOG("isAWave = %d, WaveNum = %d, NearFreqIndex = %d, AwaveLen = %d, Limit = %f", isAWave,
            devPara->WaveNum, NearFreqIndex, AwaveLen, static_cast<double>(realIS->limit));

    const float fs = static_cast<float>(hapSlicePara->fs);
    // The single-precision check is exact while totalTimeLen stays below 2^24;
    // the output span itself is also checked exactly so that no rate lets a
    // wave end past the clip.
    const int64_t n = TruncToInt64(static_cast<float>(AwaveLen) * (fs / 24000.0f));
    if (static_cast<float>(span.evS) + (static_cast<float>(AwaveLen) * fs) / 24000.0f >
            static_cast<float>(totalTimeLen) ||
        n > static_cast<int64_t>(totalTimeLen) - span.evS) {
        QVX_LOG("transient (evSPoint + AwaveLen) > totalTimeLen");
        return false;
    }

    // 40 ms hold every wave of a profile tuned for this device; a longer one
    // (a stretched wave, a long stored entry) gets a scratch that holds it whole.
    const int32_t storedLen = static_cast<int32_t>(devPara->awaveLen[isAWave][NearFreqIndex]);
    const int64_t scratchLen = std::max<int64_t>({kTransientScratchLen, AwaveLen, storedLen});
    float *scratch = TakeScratch(scratchLen, index);
    if (!scratch) return false;
    AwaveReSample(scratch, AwaveLen, kBankRate, NearFreqIndex, devPara, realIS->transFreq,
                  realIS->limit);
    DispToVoltage(scratch, AwaveLen, LMP, kBankRate);
    if (!VoltageIsFinite(scratch, AwaveLen, index)) {
        free(scratch);
        return false;
    }
    const int32_t spanLen = static_cast<int32_t>(n);
    float *span_out = out + span.evS;
    ReSampleMix(scratch, span_out, AwaveLen, static_cast<uint32_t>(spanLen), kBankRate,
                hapSlicePara->fs);
    free(scratch);
    ZeroPhaseLowPass(span_out, spanLen, hapSlicePara->fs);
    const bool finite = NormTransient(span_out, spanLen, LMP, realIS->intensity);
    return SpanStayedFinite(finite, span_out, spanLen, index);
}

bool RenderContinuous(int32_t index, const HapEvent *event, const EventSpan &span,
                      const CurveSet *curves, const HapSlicePara *hapSlicePara, const LmpPara *LMP,
                      RealIS *realIS, const DevPara *devPara, float *out, int32_t totalTimeLen) {
    QVX_LOG("into Continuous");
    // The event's own values, without curves: GenContinuous applies those per period.
    MapIntsySharp(true, devPara, realIS, event->intensity, event->sharpness);
    // Written so that a period that is not a number fails too: nothing after
    // the check could place such an event.
    if (!(event->duration >= 1.0f / realIS->contFreq) || SpanExceedsClip(span, totalTimeLen)) {
        QVX_LOG("duration < 1T or evS + evD > totalTimeLen");
        return false;
    }
    const int32_t rate = curves->cvPara->fs;
    // The checks above bound the duration by the clip, so m stays in range.
    const int32_t m = TruncToInt32(floorf(event->duration * static_cast<float>(rate)));
    float *scratch = TakeScratch(m, index);
    if (!scratch) return false;
    const int32_t L = GenContinuous(curves, event, m, devPara, rate, scratch);
    FadeInOut(scratch, L, rate, devPara);
    DispToVoltage(scratch, L, LMP, rate);
    if (!VoltageIsFinite(scratch, L, index)) {
        free(scratch);
        return false;
    }
    const float fs = static_cast<float>(hapSlicePara->fs);
    // n stays within evD because L < m; held to the clip as well in case the
    // rate quotient's rounding says otherwise at extreme rates.
    const int32_t n = static_cast<int32_t>(
        std::min<int64_t>(TruncToInt64(static_cast<float>(L) * (fs / static_cast<float>(rate))),
                          static_cast<int64_t>(totalTimeLen) - span.evS));
    float *span_out = out + span.evS;
    // Only waveforms of at most 1.1 s are smoothed. A span left as mixed has
    // its peak measured by the mixing pass itself.
    const bool smoothed = static_cast<double>(L) <= static_cast<double>(rate) * 1.1;
    float peak = 0.0f;
    ReSampleMix(scratch, span_out, L, static_cast<uint32_t>(n), rate, hapSlicePara->fs,
                smoothed ? nullptr : &peak);
    free(scratch);
    if (smoothed) ZeroPhaseLowPass(span_out, n, hapSlicePara->fs);
    const bool finite = smoothed ? NormContinuous(span_out, n, LMP)
                                 : NormContinuousWithPeak(span_out, n, LMP, peak);
    return SpanStayedFinite(finite, span_out, n, index);
}

}  // namespace

void Calc(const CvPara *cvPara, const EvPara *evPara, const HapSlicePara *hapSlicePara,
          const LmpPara *LMP, RealIS *realIS, const DevPara *devPara, float *out,
          int32_t totalTimeLen) {
    const float fs = static_cast<float>(hapSlicePara->fs);
    const CurveSet curves(cvPara);
    if (!curves.Counted()) {
        QVX_LOG("Not enough memory to count the curve points; walk ended");
        return;
    }
    for (int32_t i = 0; i < evPara->eventNum; ++i) {
        const HapEvent *event = &evPara->events[i];
        const EventSpan span = SpanOf(event, fs);
        LogEvent(event);
        LogCurves(cvPara);
        if (span.evS < 0) {
            QVX_LOG("Event %d starts before the clip (start %f s); walk ended", i,
                    static_cast<double>(event->start));
            return;
        }
        const bool rendered = IsContinuousType(event->type)
                                  ? RenderContinuous(i, event, span, &curves, hapSlicePara, LMP,
                                                     realIS, devPara, out, totalTimeLen)
                                  : RenderTransient(i, event, span, &curves, hapSlicePara, LMP,
                                                    realIS, devPara, out, totalTimeLen);
        if (!rendered) return;
    }
}

}  // namespace qvx
