// The event walk: each event in stored order through mapping, synthesis and
// conditioning into the caller's output. The first event that fails a
// clip-length check ends the walk; what earlier events wrote stays.
#include <math.h>
#include <stdlib.h>

#include <algorithm>

#include "src/core/design.h"
#include "src/core/log.h"
#include "src/core/log_lines.h"
#include "src/core/numeric.h"
#include "src/drive/drive.h"
#include "src/mapping/mapping.h"
#include "src/render/event_guards.h"
#include "src/render/event_log.h"
#include "src/render/render.h"
#include "src/synth/synth.h"

namespace qvx {

namespace {

WalkOutcome EndedAt(int32_t index, WalkEnd end, int32_t replacedSamples = 0) {
    return {end, index, replacedSamples};
}

WalkOutcome RenderTransient(const RenderContext *ctx, int32_t index, const EventSpan &span) {
    const HapEvent *event = &ctx->evPara->events[index];
    RealIS *realIS = ctx->realIS;
    QVX_LOG(logline::kIntoTransient);
    if (SpanExceedsClip(span, ctx->totalTimeLen)) return EndedAt(index, WalkEnd::kSpanPastClip);
    // The wave class picks the mapping's limitTable row and the bank row.
    *ctx->isAWave = BankMode(ctx->devPara) ? 1 : GetAwaveType(event->duration);
    ApplyCurves(ctx->curves, event, realIS, event->start);
    MapIntsySharp(ctx, false, realIS->intensity, realIS->sharpness);
    const TransientWave wave = SelectTransientWave(ctx);
    const int32_t AwaveLen = wave.AwaveLen;
    QVX_LOG(logline::kTransientWave, *ctx->isAWave, ctx->devPara->WaveNum, wave.NearFreqIndex,
            AwaveLen, static_cast<double>(realIS->limit));

    const float fs = static_cast<float>(ctx->outputRate);
    // The single-precision check is exact while totalTimeLen stays below 2^24;
    // the output span itself is also checked exactly so that no rate lets a
    // wave end past the clip.
    const int64_t n = TruncToInt64(static_cast<float>(AwaveLen) * (fs / 24000.0f));
    if (static_cast<float>(span.evS) + (static_cast<float>(AwaveLen) * fs) / 24000.0f >
            static_cast<float>(ctx->totalTimeLen) ||
        n > static_cast<int64_t>(ctx->totalTimeLen) - span.evS) {
        return EndedAt(index, WalkEnd::kWavePastClip);
    }

    // 40 ms hold every wave of a profile tuned for this device; a longer one
    // (a stretched wave, a long stored entry) gets a scratch that holds it whole.
    const int32_t storedLen =
        static_cast<int32_t>(ctx->devPara->awaveLen[*ctx->isAWave][wave.NearFreqIndex]);
    const int64_t scratchLen = std::max<int64_t>({kTransientScratchLen, AwaveLen, storedLen});
    float *scratch = TakeScratch(scratchLen);
    if (!scratch) return EndedAt(index, WalkEnd::kNoMemoryForWaveform);
    AwaveReSample(ctx, scratch, AwaveLen, wave.NearFreqIndex);
    DispToVoltage(scratch, AwaveLen, ctx->LMP, kBankRate);
    if (!VoltageIsFinite(scratch, AwaveLen)) {
        free(scratch);
        return EndedAt(index, WalkEnd::kVoltageNotFinite);
    }
    const int32_t spanLen = static_cast<int32_t>(n);
    float *span_out = ctx->out + span.evS;
    ReSampleMix(scratch, span_out, AwaveLen, static_cast<uint32_t>(spanLen), kBankRate,
                ctx->outputRate);
    free(scratch);
    ZeroPhaseLowPass(span_out, spanLen, ctx->outputRate);
    if (!NormTransient(span_out, spanLen, ctx->LMP, realIS->intensity)) {
        return EndedAt(index, WalkEnd::kSpanNotFinite, ZeroNonFinite(span_out, spanLen));
    }
    return EndedAt(index, WalkEnd::kNone);
}

WalkOutcome RenderContinuous(const RenderContext *ctx, int32_t index, const EventSpan &span) {
    const HapEvent *event = &ctx->evPara->events[index];
    QVX_LOG(logline::kIntoContinuous);
    // The event's own values, without curves: GenContinuous applies those per period.
    MapIntsySharp(ctx, true, event->intensity, event->sharpness);
    // Written so that a period that is not a number fails too: nothing after
    // the check could place such an event.
    if (!(event->duration >= 1.0f / ctx->realIS->contFreq) ||
        SpanExceedsClip(span, ctx->totalTimeLen)) {
        return EndedAt(index, WalkEnd::kContinuousDoesNotFit);
    }
    const int32_t rate = ctx->processingRate;
    // The checks above bound the duration by the clip, so m stays in range.
    const int32_t m = TruncToInt32(floorf(event->duration * static_cast<float>(rate)));
    float *scratch = TakeScratch(m);
    if (!scratch) return EndedAt(index, WalkEnd::kNoMemoryForWaveform);
    const int32_t L = GenContinuous(ctx, event, m, scratch);
    FadeInOut(scratch, L, rate, ctx->devPara);
    DispToVoltage(scratch, L, ctx->LMP, rate);
    if (!VoltageIsFinite(scratch, L)) {
        free(scratch);
        return EndedAt(index, WalkEnd::kVoltageNotFinite);
    }
    const float fs = static_cast<float>(ctx->outputRate);
    // n stays within evD because L < m; held to the clip as well in case the
    // rate quotient's rounding says otherwise at extreme rates.
    const int32_t n = static_cast<int32_t>(
        std::min<int64_t>(TruncToInt64(static_cast<float>(L) * (fs / static_cast<float>(rate))),
                          static_cast<int64_t>(ctx->totalTimeLen) - span.evS));
    float *span_out = ctx->out + span.evS;
    // Only waveforms of at most 1.1 s are smoothed. A span left as mixed has
    // its peak measured by the mixing pass itself.
    const bool smoothed = static_cast<double>(L) <= static_cast<double>(rate) * kSmoothedUpTo;
    float peak = 0.0f;
    ReSampleMix(scratch, span_out, L, static_cast<uint32_t>(n), rate, ctx->outputRate,
                smoothed ? nullptr : &peak);
    free(scratch);
    if (smoothed) ZeroPhaseLowPass(span_out, n, ctx->outputRate);
    const bool finite = smoothed ? NormContinuous(span_out, n, ctx->LMP)
                                 : NormContinuousWithPeak(span_out, n, ctx->LMP, peak);
    if (!finite) return EndedAt(index, WalkEnd::kSpanNotFinite, ZeroNonFinite(span_out, n));
    return EndedAt(index, WalkEnd::kNone);
}

WalkOutcome Walk(const RenderContext *ctx) {
    if (!ctx->curves->Counted()) return EndedAt(-1, WalkEnd::kNoMemoryForCurves);
    const float fs = static_cast<float>(ctx->outputRate);
    const int32_t eventNum = ctx->evPara->eventNum;
    for (int32_t i = 0; i < eventNum; ++i) {
        const HapEvent *event = &ctx->evPara->events[i];
        const EventSpan span = SpanOf(event, fs);
        LogEvent(event);
        LogCurves(ctx->curves->cvPara);
        if (span.evS < 0) {
            WalkOutcome early = EndedAt(i, WalkEnd::kStartsBeforeClip);
            early.eventStart = event->start;
            return early;
        }
        const WalkOutcome rendered = IsContinuousType(event->type) ? RenderContinuous(ctx, i, span)
                                                                   : RenderTransient(ctx, i, span);
        if (rendered.end != WalkEnd::kNone) return rendered;
    }
    return EndedAt(eventNum, WalkEnd::kNone);
}

}  // namespace

WalkOutcome Calc(const RenderContext *ctx) {
    const WalkOutcome outcome = Walk(ctx);
    LogWalkEnd(outcome);
    return outcome;
}

}  // namespace qvx
