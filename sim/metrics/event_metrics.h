// What a haptics lab reads off the acceleration envelope of one event: how
// fast it builds, how long it lasts, how long it rings once the drive has
// stopped, and how much of its energy is that ringing.
#ifndef QVX_SIM_METRICS_EVENT_METRICS_H
#define QVX_SIM_METRICS_EVENT_METRICS_H

#include <cstddef>
#include <vector>

#include "sim/metrics/response_figures.h"
#include "sim/model/forward_simulation.h"

namespace qvx_sim {

// Thresholds are fractions of the envelope's peak within the event's window.
constexpr double kLowLevel = 0.1;
constexpr double kHighLevel = 0.9;

// Crossing times are interpolated linearly between samples, so an envelope
// that is piecewise linear between its samples is measured exactly.
struct EnvelopeMetrics {
    double peak = 0;                // largest envelope value
    double riseTimeS = 0;           // first reaching 10 % of the peak to first reaching 90 %
    double effectiveDurationS = 0;  // first reaching 10 % to last falling below it
    // The end given (the event's intended end, or its drive's end) to last
    // falling below 10 %; 0 if already below.
    double ringDownS = 0;
    // Energy (the integral of the envelope squared) after that end over
    // the energy up to it, in dB: -inf when nothing follows it.
    double ringingRatioDb = 0;
    // The envelope was still above 10 % at the window's end, so the duration
    // and ring-down are lower bounds.
    bool truncated = false;
};

// Measures `envelope` sampled at `rate`, index 0 being the event's start,
// with the event ending at index `driveEnd`: its intended end, or the last
// driven sample.
EnvelopeMetrics measureEnvelope(const std::vector<double> &envelope, double rate,
                                std::size_t driveEnd);

// The same on the `count` values at `envelope`: a part of a longer one,
// measured where it lies.
EnvelopeMetrics measureEnvelope(const double *envelope, std::size_t count, double rate,
                                std::size_t driveEnd);

struct EventMetrics {
    double startS = 0;     // window start: the event's first sample
    double driveEndS = 0;  // last sample whose drive reaches 1/1000 of the window's drive peak
    // Where the event was meant to end, which ring-down, ringing ratio and
    // the residual are measured from: a continuous event's start plus its
    // duration; the drive's end when no other end is given (a transient).
    double intendedEndS = 0;
    double endS = 0;  // window end: the next event's start or the trace's end
    double peakDeviceAccelerationG = 0;  // largest |device acceleration| in the window
    EnvelopeMetrics envelope;            // of the device acceleration, in g
    ResponseFigures figures;             // the assessment's figures on the same window
};

// For `intendedEnds`: no end of its own, the drive's end stands for it.
constexpr std::size_t kNoIntendedEnd = static_cast<std::size_t>(-1);

// Metrics of each event of a simulated trace, one per entry of
// `eventStarts` (sample indices, any order). An event's window runs from its
// start to the next later start among them, or to the end of the trace;
// events sharing a start share a window. The envelope is the Hilbert
// envelope of the window's device acceleration. Starts beyond the trace give empty
// windows, measured as zeros.
// `intendedEnds`, when given, holds one sample index (or kNoIntendedEnd)
// per start.
std::vector<EventMetrics> measureEvents(const Trace &trace,
                                        const std::vector<std::size_t> &eventStarts,
                                        const std::vector<std::size_t> &intendedEnds = {});

}  // namespace qvx_sim

#endif
