// The figures a haptics assessment reads off one effect's acceleration:
// how strong it is against what a hand can feel, how long its main response
// lasts, and how much stronger that response is than what rings after the
// effect was meant to end.
//
// Thresholds are fractions of the envelope's peak; crossings are
// interpolated between samples, as in event_metrics.h.
#ifndef QVX_SIM_METRICS_RESPONSE_FIGURES_H
#define QVX_SIM_METRICS_RESPONSE_FIGURES_H

#include <cstddef>
#include <vector>

namespace qvx_sim {

struct ResponseFigures {
    double peakG = 0;          // largest |acceleration|
    double envelopePeakG = 0;  // largest Hilbert envelope value
    // Times from the effect's start, s: first reaching 10 % of the envelope
    // peak (the felt onset), and the effect's intended end it was given.
    double onsetS = 0;
    double intendedEndS = 0;
    // Carrier frequency of the main response (the envelope at or above half
    // its peak), from its zero crossings; the resonance cannot be assumed,
    // a drive off resonance moves the device at the drive's own frequency.
    double dominantFrequencyHz = 0;
    double sensationLevelDb = 0;  // peakG against the detection threshold there
    // Peak duration: first reaching 10 % of the envelope peak to last falling
    // below it, the span within 20 dB of the peak.
    double peakDurationS = 0;
    // Primary-to-residual ratio: the envelope peak over the largest envelope
    // value from one carrier period past the intended end on, dB; infinite
    // when nothing follows.
    double primaryToResidualDb = 0;
    // Figure of merit for sharpness: PRR / peak duration, dB per ms.
    double figureOfMeritDbPerMs = 0;
    // Intended end to the envelope last falling below 10 %; 0 when already below.
    double ringDownS = 0;
    bool truncated = false;  // still above 10 % at the signal's end: lower bounds
};

// `accelerationG` holds the effect's device acceleration, index `startIndex`
// being its start and `intendedEnd` the index where it was meant to end.
ResponseFigures measureResponse(const std::vector<float> &accelerationG, double rate,
                                std::size_t startIndex, std::size_t intendedEnd);

// The same figures from an envelope already computed for `accelerationG`.
ResponseFigures measureResponse(const std::vector<float> &accelerationG,
                                const std::vector<double> &envelope, double rate,
                                std::size_t startIndex, std::size_t intendedEnd);

}  // namespace qvx_sim

#endif
