/*
 * Looks up the detection threshold by linear interpolation in a table, and expresses a peak
 * acceleration as decibels above it.
 */
#include "sim/metrics/perception.h"

#include <cstddef>
#include <cmath>
#include <iterator>
#include <limits>

namespace qvx_sim {

namespace {

struct ThresholdPoint {
    double hz, db;
};

// Frequency in Hz, threshold in dB re 1 g peak, rising in frequency.
constexpr ThresholdPoint kThreshold[] = {
    {0.4, -97.81},   {2, -69.86},     {3, -62.81},    {4, -58.81},     {5, -56.69},
    {6, -54.77},     {7.2, -52.85},   {8, -51.77},    {8.64, -50.84},  {10, -48.90},
    {10.37, -48.52}, {12.44, -46.50}, {14.93, -44.43}, {15, -44.35},   {17.92, -41.96},
    {20, -40.36},    {21.5, -39.60},  {25, -37.48},   {25.8, -36.93},  {30, -34.31},
    {35, -33.13},    {40, -32.81},    {50, -31.94},   {60, -31.77},    {70, -31.59},
    {72, -31.55},    {80, -31.77},    {86.4, -31.94}, {90, -31.73},    {100, -31.90},
    {103.68, -31.77}, {124.42, -31.70}, {149.3, -31.38}, {150, -31.35}, {179.16, -31.02},
    {200, -30.86},   {215, -30.35},   {250, -28.98},  {258, -28.68},   {300, -26.81},
    {400, -19.81},
};

}  // namespace

double detectionThresholdDb(double frequencyHz) {
    if (std::isnan(frequencyHz)) return frequencyHz;
    const std::size_t n = std::size(kThreshold);
    // Frequencies at or below the first point take its value, so the loop can start at 1 and has a
    // lower neighbour for each segment.
    if (!(frequencyHz > kThreshold[0].hz)) return kThreshold[0].db;
    for (std::size_t i = 1; i < n; ++i) {
        // Rising order makes the first point at or above the frequency the segment's upper end:
        // 350 Hz falls halfway between 300 and 400 Hz and gives -23.31 dB.
        if (frequencyHz <= kThreshold[i].hz) {
            const ThresholdPoint &a = kThreshold[i - 1], &b = kThreshold[i];
            return a.db + (b.db - a.db) * (frequencyHz - a.hz) / (b.hz - a.hz);
        }
    }
    return kThreshold[n - 1].db;
}

double sensationLevelDb(double peakG, double frequencyHz) {
    // This test comes before the lookup, so a zero or NaN peak gives minus infinity even when the
    // frequency is NaN.
    if (!(peakG > 0.0)) return -std::numeric_limits<double>::infinity();
    // The level is negative below the threshold: 0.1 g at 400 Hz is -20 dB against -19.81 dB,
    // hence -0.19 dB.
    return 20.0 * std::log10(peakG) - detectionThresholdDb(frequencyHz);
}

}  // namespace qvx_sim
