// Every line the library writes, as the format string it hands to the log.
// Readers of the device log match these lines as written, so the texts are
// fixed: the tests compare against this table and the digest corpus holds
// every line a clip writes.
#ifndef QVX_CORE_LOG_LINES_H
#define QVX_CORE_LOG_LINES_H

// The event line and the intensity dump carry a full-width colon (U+FF1A,
// UTF-8 EF BC 9A).
#define QVX_FULLWIDTH_COLON "\xEF\xBC\x9A"

namespace qvx {
namespace logline {

// The call, in the order it writes them.
constexpr char kBanner[] = "Enter Quorvantelix3.0, totalTime: %d, Fs: %d";
constexpr char kDownSampleRate[] = "DownSampleRate!!!";
constexpr char kF0[] = "F0 = %f";
constexpr char kFixedWave[] = "into continuous sharpness -1 or totalTime > 2.1s";
constexpr char kIntoCalc[] =
    "into Calc, isLowSampleRate = %d, hapSlicePara.fs = %d, cvPara.fs = %d";
constexpr char kOutCalc[] = "Out Calc";
constexpr char kOutAlgo[] = "Out Algo";

// Refusals: the banner and one of these, and nothing else changes.
constexpr char kTotalTimeOutOfRange[] = "The totalTime exceeds the valid range";
constexpr char kRefusedNegativeCount[] =
    "Refused: negative count (eventNum = %d, intsyCurveNum = %d, sharpCurveNum = %d)";
constexpr char kRefusedRate[] = "Refused: output rate fs = %d Hz is not positive";
constexpr char kRefusedClipLength[] =
    "Refused: %d ms at %d Hz is more than 2147483647 output samples";
constexpr char kRefusedFrequencyBounds[] =
    "Refused: device profile frequency bounds must be positive (transient %d to %d Hz, "
    "continuous %d to %d Hz)";
constexpr char kRefusedWaveNum[] = "Refused: device profile WaveNum = %d is outside %d to 11";
constexpr char kRefusedStoredLength[] =
    "Refused: device profile awaveLen[%d][%d] = %f is not a length from 0 to 1000";
constexpr char kRefusedBankFrequency[] =
    "Refused: device profile awaveFreq[%d] = %f Hz is not finite, positive and above the entry "
    "before it";
constexpr char kRefusedMotorLimit[] = "Refused: motor record %s = %f must be positive and finite";
constexpr char kRefusedNoMemory[] = "Refused: not enough memory for the clip's events and curves";

// The event walk. The "\n" of the curve dumps is a line feed inside the one line.
constexpr char kEvent[] = "evPara" QVX_FULLWIDTH_COLON " %f, %f, %f, %f, %f,";
constexpr char kIntensityCurve[] =
    "Time" QVX_FULLWIDTH_COLON
    "%f, %f, %f, %f, %f, %f, %f, %f \nIntsy: %f, %f, %f, %f, %f, %f, %f, %f";
constexpr char kSharpnessCurve[] =
    "Time: %f, %f, %f, %f, %f, %f, %f, %f \nSharp: %f, %f, %f, %f, %f, %f, %f, %f";
constexpr char kIntoTransient[] = "into Transient";
constexpr char kTransientWave[] =
    "isAWave = %d, WaveNum = %d, NearFreqIndex = %d, AwaveLen = %d, Limit = %f";
constexpr char kIntoContinuous[] = "into Continuous";

// What ended a walk early: the last line before kOutCalc.
constexpr char kSpanPastClip[] = "evS + evD > totalTimeLen";
constexpr char kWavePastClip[] = "transient (evSPoint + AwaveLen) > totalTimeLen";
constexpr char kContinuousDoesNotFit[] = "duration < 1T or evS + evD > totalTimeLen";
constexpr char kStartsBeforeClip[] = "Event %d starts before the clip (start %f s); walk ended";
constexpr char kNoMemoryForCurves[] = "Not enough memory to count the curve points; walk ended";
constexpr char kNoMemoryForWaveform[] = "Event %d: not enough memory for its waveform; walk ended";
constexpr char kVoltageNotFinite[] =
    "Event %d: drive voltage is not finite (force factor reaches zero?); walk ended";
constexpr char kSpanNotFinite[] =
    "Event %d: %d drive samples were not finite and are set to 0; walk ended";

// Synthesis and conditioning stages.
constexpr char kStretchedWave[] = "AwaveReSample - XXXXXXX!!!!!!, OldFreq: %f, NewFreq: %f";
constexpr char kStoredWave[] = "AwaveReSample - ZZZZZZZ!!!!!!";
constexpr char kMixRates[] = "oldSampleRate = %d, newSampleRate = %d";
constexpr char kMixEqualRates[] = "oldSampleRate == newSampleRate!!!";
constexpr char kMixOtherRates[] = "oldSampleRate != newSampleRate!!!";
constexpr char kNormTransient[] =
    "UmaxMax_temp = %f, LMP.X_limit = %f, UwavMax = %f , T_Intsy = %f";
constexpr char kNormContinuous[] = "UwavMax = %f , UmaxMax_temp = %f, LMP.Umax = %f";
constexpr char kPeak[] = "UwavMax = %f";
constexpr char kPeakOverTwiceUmax[] = "ERROR: UwavMax exceeds 2 times LMP.Umax";

}  // namespace logline
}  // namespace qvx

#endif
