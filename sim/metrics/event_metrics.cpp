#include "sim/metrics/event_metrics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "sim/metrics/crossings.h"
#include "sim/metrics/envelope.h"

namespace qvx_sim {

namespace {

// A drive sample below this share of the window's drive peak counts as the
// drive having ended: the library's smoothing leaves tails far below it.
constexpr double kDriveEndLevel = 1e-3;

// Trapezoidal integral of the envelope squared over [from, to], in samples.
double energy(const double *e, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t j = from; j < to; ++j) sum += 0.5 * (e[j] * e[j] + e[j + 1] * e[j + 1]);
    return sum;
}

}  // namespace

EnvelopeMetrics measureEnvelope(const std::vector<double> &envelope, double rate,
                                std::size_t driveEnd) {
    return measureEnvelope(envelope.data(), envelope.size(), rate, driveEnd);
}

EnvelopeMetrics measureEnvelope(const double *envelope, std::size_t count, double rate,
                                std::size_t driveEnd) {
    EnvelopeMetrics m;
    if (count == 0) return m;
    m.peak = *std::max_element(envelope, envelope + count);
    if (!(m.peak > 0.0)) return m;
    const std::size_t last = count - 1;
    driveEnd = std::min(driveEnd, last);

    const double low = kLowLevel * m.peak, high = kHighLevel * m.peak;
    const double start = firstReaching(envelope, count, low);
    const double end = lastFallingBelow(envelope, count, low, m.truncated);
    m.riseTimeS = (firstReaching(envelope, count, high) - start) / rate;
    m.effectiveDurationS = (end - start) / rate;
    m.ringDownS = std::max(0.0, end - static_cast<double>(driveEnd)) / rate;

    const double during = energy(envelope, 0, driveEnd), after = energy(envelope, driveEnd, last);
    if (after == 0.0) {
        m.ringingRatioDb = -std::numeric_limits<double>::infinity();
    } else if (during == 0.0) {
        m.ringingRatioDb = std::numeric_limits<double>::infinity();
    } else {
        m.ringingRatioDb = 10.0 * std::log10(after / during);
    }
    return m;
}

std::vector<EventMetrics> measureEvents(const Trace &trace,
                                        const std::vector<std::size_t> &eventStarts,
                                        const std::vector<std::size_t> &intendedEnds) {
    std::vector<EventMetrics> result;
    if (eventStarts.empty()) return result;
    // Only this copy is sorted, to look up the next start; the loop walks the caller's order so
    // that k also indexes intendedEnds.
    std::vector<std::size_t> starts(eventStarts);
    std::sort(starts.begin(), starts.end());

    for (std::size_t k = 0; k < eventStarts.size(); ++k) {
        std::size_t begin = eventStarts[k];
        EventMetrics m;
        begin = std::min(begin, trace.size());
        // upper_bound skips starts equal to this one: with 100, 100 and 400, both events at 100
        // get the window from 100 to 400.
        const auto next = std::upper_bound(starts.begin(), starts.end(), begin);
        const std::size_t end = next == starts.end() ? trace.size() : std::min(*next, trace.size());
        m.startS = begin / trace.rate;
        m.endS = end / trace.rate;
        m.driveEndS = m.startS;
        if (end > begin) {
            double drivePeak = 0;
            for (std::size_t n = begin; n < end; ++n) {
                drivePeak = std::max(drivePeak, std::fabs(double{trace.voltageV[n]}));
                m.peakDeviceAccelerationG = std::max(
                    m.peakDeviceAccelerationG, std::fabs(double{trace.deviceAccelerationG[n]}));
            }
            // Scans backwards for the last sample at the threshold, so pauses within the drive do
            // not end it early. A window without any drive keeps its own start as the drive's end.
            std::size_t driveEnd = begin;
            for (std::size_t n = end; n-- > begin;) {
                if (drivePeak > 0.0 &&
                    std::fabs(double{trace.voltageV[n]}) >= kDriveEndLevel * drivePeak) {
                    driveEnd = n;
                    break;
                }
            }
            m.driveEndS = driveEnd / trace.rate;
            // Raising the end to at least `begin` keeps the unsigned `intended - begin` below from
            // wrapping. The end may still lie past the window, and intendedEndS reports it
            // unclamped.
            const std::size_t intended = k < intendedEnds.size() && intendedEnds[k] != kNoIntendedEnd
                                             ? std::max(intendedEnds[k], begin)
                                             : driveEnd;
            m.intendedEndS = intended / trace.rate;
            // Each window's envelope comes from its own samples alone: the
            // transform is not causal, and a later event's onset would
            // otherwise lift the end of this one's ring-down.
            const std::vector<float> acceleration(trace.deviceAccelerationG.begin() + begin,
                                                  trace.deviceAccelerationG.begin() + end);
            const std::vector<double> envelope = hilbertEnvelope(acceleration);
            m.envelope = measureEnvelope(envelope, trace.rate, intended - begin);
            m.figures = measureResponse(acceleration, envelope, trace.rate, 0, intended - begin);
        } else {
            m.intendedEndS = m.startS;
        }
        result.push_back(m);
    }
    return result;
}

}  // namespace qvx_sim
