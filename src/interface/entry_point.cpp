// The library's only way in: checks the clip, converts the caller's integer
// milliseconds and percentages into the working records, picks the
// processing rate and hands over to the renderer (or the fixed-wave path).
#include "src/interface/entry_point.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "src/core/design.h"
#include "src/core/log.h"
#include "src/core/log_lines.h"
#include "src/core/records.h"
#include "src/interface/call_checks.h"
#include "src/mapping/mapping.h"
#include "src/render/render.h"

namespace qvx {

namespace {

// Stores of the fixed-wave path. Nothing ever writes them, so they hold zeros
// for the life of the process.
const float fixedWaveA[kFixedWaveLen] = {};
const float fixedWaveB[kFixedWaveLen] = {};
const float fixedWaveHead[kFixedWaveHeadLen] = {};

void CopyFixedWave(float *out, bool bankMode) {
    memcpy(out, bankMode ? fixedWaveA : fixedWaveB, sizeof(float) * kFixedWaveLen);
    memcpy(out, fixedWaveHead, sizeof(float) * kFixedWaveHeadLen);
}

// The five arrays that the working records point at during one call.
struct WorkingArrays {
    float *events = nullptr;
    float *intsyTime = nullptr;
    float *intsyValue = nullptr;
    float *sharpTime = nullptr;
    float *sharpValue = nullptr;

    bool Allocate(const HapSlicePara *clip) {
        const size_t intsySlots = static_cast<size_t>(clip->intsyCurveNum) * QVX_CURVE_SLOTS;
        const size_t sharpSlots = static_cast<size_t>(clip->sharpCurveNum) * QVX_CURVE_SLOTS;
        const size_t eventWords = static_cast<size_t>(clip->eventNum) * 9;
        return Zeroed(eventWords, &events) && Zeroed(intsySlots, &intsyTime) &&
               Zeroed(intsySlots, &intsyValue) && Zeroed(sharpSlots, &sharpTime) &&
               Zeroed(sharpSlots, &sharpValue);
    }
    ~WorkingArrays() {
        free(events);
        free(intsyTime);
        free(intsyValue);
        free(sharpTime);
        free(sharpValue);
    }

  private:
    // An empty array stays null (a count of 0 is never read); false: out of memory.
    static bool Zeroed(size_t n, float **array) {
        if (n == 0) return true;
        *array = static_cast<float *>(calloc(n, sizeof(float)));
        return *array != nullptr;
    }
};

// Divisions, not multiplications by a reciprocal: the rounding is part of the result.
void ConvertEvents(const int32_t *raw, int32_t eventNum, float *events) {
    for (size_t w = 0; w < static_cast<size_t>(eventNum) * 9; ++w) {
        const float value = static_cast<float>(raw[w]);
        switch (w % 9) {
            case 0:
            case 2:
                events[w] = value / 1000.0f;  // start, duration: ms to s
                break;
            case 1:
                events[w] = value;  // type code
                break;
            default:
                events[w] = value / 100.0f;  // percent to fraction
                break;
        }
    }
}

void ConvertCurves(const int32_t *rawTime, const int32_t *rawValue, int32_t curveNum, float *time,
                   float *value) {
    for (size_t k = 0; k < static_cast<size_t>(curveNum) * QVX_CURVE_SLOTS; ++k) {
        time[k] = static_cast<float>(rawTime[k]) / 1000.0f;
        value[k] = static_cast<float>(rawValue[k]) / 100.0f;
    }
}

// 24000 Hz, or 8000 Hz for clips of 1100 ms or more: the float seconds of
// 1100 ms lie just above the double 1.1.
void ChooseProcessingRate(const HapSlicePara *clip) {
    isLowSampleRate = 0;
    if (clip->fs != kProcessingRate) {
        isLowSampleRate = 1;
        cvPara.fs = kProcessingRate;
    }
    if (static_cast<double>(cvPara.totalTime) > kLowRateAbove) {
        QVX_LOG(logline::kDownSampleRate);
        isLowSampleRate = 1;
        cvPara.fs = kLowProcessingRate;
    }
}

}  // namespace

CallOutcome RenderClip(const HapSlicePara *hapSlicePara, const DevPara *devPara, const LmpPara *LMP,
                       float *out) {
    CallOutcome outcome;
    QVX_LOG(logline::kBanner, hapSlicePara->totalTime, hapSlicePara->fs);
    if (hapSlicePara->totalTime < kMinTotalTime || hapSlicePara->totalTime > kMaxTotalTime) {
        QVX_LOG(logline::kTotalTimeOutOfRange);
        return outcome;
    }
    if (RefuseClip(hapSlicePara) || RefuseProfile(devPara) || RefuseMotor(LMP)) return outcome;
    WorkingArrays arrays;
    if (!arrays.Allocate(hapSlicePara)) {
        QVX_LOG(logline::kRefusedNoMemory);
        return outcome;
    }

    evPara.eventNum = hapSlicePara->eventNum;
    cvPara.intsyCurveNum = hapSlicePara->intsyCurveNum;
    cvPara.sharpCurveNum = hapSlicePara->sharpCurveNum;
    cvPara.totalTime = static_cast<float>(hapSlicePara->totalTime) / 1000.0f;
    cvPara.fs = hapSlicePara->fs;
    evPara.events = reinterpret_cast<HapEvent *>(arrays.events);
    cvPara.intsyTime = arrays.intsyTime;
    cvPara.intsyValue = arrays.intsyValue;
    cvPara.sharpTime = arrays.sharpTime;
    cvPara.sharpValue = arrays.sharpValue;

    ConvertEvents(hapSlicePara->events, hapSlicePara->eventNum, arrays.events);
    ConvertCurves(hapSlicePara->intsyCurveTime, hapSlicePara->intsyCurveValue,
                  hapSlicePara->intsyCurveNum, arrays.intsyTime, arrays.intsyValue);
    ConvertCurves(hapSlicePara->sharpCurveTime, hapSlicePara->sharpCurveValue,
                  hapSlicePara->sharpCurveNum, arrays.sharpTime, arrays.sharpValue);
    ChooseProcessingRate(hapSlicePara);
    // Its range was checked before anything changed.
    const int32_t totalTimeLen = static_cast<int32_t>(TotalTimeLen(hapSlicePara));
    QVX_LOG(logline::kF0, static_cast<double>(LMP->F0));

    if (hapSlicePara->eventNum >= 1 && hapSlicePara->events[1] == kFixedWaveCode) {
        CopyFixedWave(out, BankMode(devPara));
        QVX_LOG(logline::kFixedWave);
        outcome.end = CallEnd::kFixedWave;
    } else {
        QVX_LOG(logline::kIntoCalc, isLowSampleRate, hapSlicePara->fs, cvPara.fs);
        const CurveSet curves(&cvPara);
        MappingMemo mappingMemo;
        RenderContext ctx;
        ctx.evPara = &evPara;
        ctx.curves = &curves;
        ctx.devPara = devPara;
        ctx.LMP = LMP;
        ctx.outputRate = hapSlicePara->fs;
        ctx.processingRate = cvPara.fs;
        ctx.realIS = &realIS;
        ctx.isAWave = &isAWave;
        ctx.mappingMemo = &mappingMemo;
        ctx.out = out;
        ctx.totalTimeLen = totalTimeLen;
        outcome.walk = Calc(&ctx);
        outcome.end = CallEnd::kWalked;
        QVX_LOG(logline::kOutCalc);
        QVX_LOG(logline::kOutAlgo);
    }
    // The arrays die with this call; a host reading the pointers afterwards
    // finds null rather than freed memory.
    evPara.events = nullptr;
    cvPara.intsyTime = cvPara.intsyValue = cvPara.sharpTime = cvPara.sharpValue = nullptr;
    return outcome;
}

}  // namespace qvx

extern "C" QVX_EXPORT void Vib_MoveX_Algo(const HapSlicePara *hapSlicePara, const DevPara *devPara,
                                          const LmpPara *LMP, float *out) {
    qvx::RenderClip(hapSlicePara, devPara, LMP, out);
}
