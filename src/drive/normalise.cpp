// Scaling of an event's span of the output against the motor's limits. Both
// operations measure and divide the whole span with whatever it holds, so
// what earlier overlapping events left there is scaled along.
#include "src/core/log.h"
#include "src/core/log_lines.h"
#include "src/core/simd/kernels.h"
#include "src/drive/drive.h"

namespace qvx {

namespace {

// Largest magnitude; a NaN never replaces the peak.
float PeakOf(const float *samples, int32_t count) {
    return simd::Kernels().peakMagnitude(samples, count);
}

// Returns whether every quotient is finite. The test folds into the pass
// that divides anyway, instead of a separate pass over the span.
bool DivideBy(float *samples, int32_t count, float divisor) {
    return simd::Kernels().divideAll(samples, count, divisor);
}

// The 0.95 drive level is a double constant: the comparison widens both sides.
bool ReachesDriveLevel(float peak, float Umax) {
    return static_cast<double>(peak) >= static_cast<double>(Umax) * 0.95;
}

}  // namespace

bool NormTransient(float *samples, int32_t count, const LmpPara *LMP, float T_Intsy) {
    float UwavMax = PeakOf(samples, count);
    float UmaxMax_temp = 1.0f;
    if (UwavMax >= LMP->X_limit) {
        UmaxMax_temp = UwavMax / LMP->X_limit;
        UwavMax = LMP->X_limit;
    }
    if (ReachesDriveLevel(UwavMax, LMP->Umax)) {
        UmaxMax_temp = static_cast<float>(
            static_cast<double>(UmaxMax_temp) *
            ((static_cast<double>(UwavMax) / 0.95) / static_cast<double>(T_Intsy)));
    } else {
        UmaxMax_temp = UmaxMax_temp * (LMP->Umax / T_Intsy);
    }
    QVX_LOG(logline::kNormTransient, static_cast<double>(UmaxMax_temp),
            static_cast<double>(LMP->X_limit), static_cast<double>(UwavMax),
            static_cast<double>(T_Intsy));
    return DivideBy(samples, count, UmaxMax_temp);
}

bool NormContinuous(float *samples, int32_t count, const LmpPara *LMP) {
    return NormContinuousWithPeak(samples, count, LMP, PeakOf(samples, count));
}

bool NormContinuousWithPeak(float *samples, int32_t count, const LmpPara *LMP, float UwavMax) {
    const double scaledPeak = static_cast<double>(UwavMax) / 0.95;
    QVX_LOG(logline::kNormContinuous, static_cast<double>(UwavMax), scaledPeak,
            static_cast<double>(LMP->Umax));
    const bool reaches = ReachesDriveLevel(UwavMax, LMP->Umax);
    if (reaches && UwavMax <= LMP->Umax * 2.0f) {
        return DivideBy(samples, count, static_cast<float>(scaledPeak));
    }
    if (!reaches) {
        return DivideBy(samples, count, LMP->Umax);
    }
    // Over twice the motor's maximum: reported, then normalised all the same.
    QVX_LOG(logline::kPeak, static_cast<double>(UwavMax));
    QVX_LOG(logline::kPeakOverTwiceUmax);
    return DivideBy(samples, count, static_cast<float>(scaledPeak));
}

}  // namespace qvx
