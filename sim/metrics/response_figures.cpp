#include "sim/metrics/response_figures.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "sim/metrics/crossings.h"
#include "sim/metrics/envelope.h"
#include "sim/metrics/perception.h"

namespace qvx_sim {

namespace {

constexpr double kEdgeLevel = 0.1;  // onset, peak duration and ring-down: 20 dB below the peak
constexpr double kMainLevel = 0.5;  // the main response whose carrier is counted

// Carrier frequency from the sign changes of `a` over [from, to], each placed
// by linear interpolation: half a period between neighbours. Not a number
// with fewer than two crossings.
double carrierHz(const std::vector<float> &a, double rate, std::size_t from, std::size_t to) {
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t n = from; n + 1 <= to && n + 1 < a.size(); ++n) {
        const double x0 = a[n], x1 = a[n + 1];
        if ((x0 < 0.0) == (x1 < 0.0) || x0 == x1) continue;
        const double at = n + x0 / (x0 - x1);
        if (crossings == 0) first = at;
        last = at;
        ++crossings;
    }
    if (crossings < 2) return std::numeric_limits<double>::quiet_NaN();
    return (crossings - 1) * rate / (2.0 * (last - first));
}

}  // namespace

ResponseFigures measureResponse(const std::vector<float> &accelerationG, double rate,
                                std::size_t startIndex, std::size_t intendedEnd) {
    return measureResponse(accelerationG, hilbertEnvelope(accelerationG), rate, startIndex,
                           intendedEnd);
}

ResponseFigures measureResponse(const std::vector<float> &a, const std::vector<double> &e,
                                double rate, std::size_t startIndex, std::size_t intendedEnd) {
    ResponseFigures r;
    r.intendedEndS = (static_cast<double>(intendedEnd) - static_cast<double>(startIndex)) / rate;
    r.sensationLevelDb = -std::numeric_limits<double>::infinity();
    if (e.empty()) return r;
    for (float v : a) r.peakG = std::max(r.peakG, std::fabs(double{v}));
    const auto peakAt = std::max_element(e.begin(), e.end());
    r.envelopePeakG = *peakAt;
    if (!(r.envelopePeakG > 0.0)) return r;
    const double start = static_cast<double>(startIndex);

    const double onset = firstReaching(e, kEdgeLevel * r.envelopePeakG);
    const double end = lastFallingBelow(e, kEdgeLevel * r.envelopePeakG, r.truncated);
    r.onsetS = (onset - start) / rate;
    r.peakDurationS = (end - onset) / rate;
    r.ringDownS = std::max(0.0, end - static_cast<double>(intendedEnd)) / rate;

    // The main response: from first reaching half the peak to the peak's
    // last half-level crossing.
    bool ignored = false;
    const double mainFrom = firstReaching(e, kMainLevel * r.envelopePeakG);
    const double mainTo = lastFallingBelow(e, kMainLevel * r.envelopePeakG, ignored);
    r.dominantFrequencyHz = carrierHz(a, rate, static_cast<std::size_t>(mainFrom),
                                      static_cast<std::size_t>(std::ceil(mainTo)));
    r.sensationLevelDb = sensationLevelDb(r.peakG, r.dominantFrequencyHz);

    // The residual from one carrier period past the intended end: an
    // envelope cannot resolve a change within a cycle, and the primary's
    // own last cycle is not ringing.
    const double period = std::isfinite(r.dominantFrequencyHz) ? rate / r.dominantFrequencyHz : 0.0;
    const std::size_t residualFrom = intendedEnd + static_cast<std::size_t>(std::lround(period));
    double residual = 0;
    for (std::size_t n = std::min(residualFrom, e.size()); n < e.size(); ++n)
        residual = std::max(residual, e[n]);
    r.primaryToResidualDb = residual > 0.0 ? 20.0 * std::log10(r.envelopePeakG / residual)
                                           : std::numeric_limits<double>::infinity();
    r.figureOfMeritDbPerMs =
        r.peakDurationS > 0.0 ? r.primaryToResidualDb / (r.peakDurationS * 1000.0) : 0.0;
    return r;
}

}  // namespace qvx_sim
