// The vibration a hand detects: the threshold curve the platform's vibrator
// test utilities check envelope effects against (acceleration in dB re 1 g
// peak, interpolated linearly in Hz and clamped at both ends), and the level
// 10 dB above it that counts as clearly felt.
#pragma once

namespace qvx_android {

// The smallest difference in level between two vibrations that is noticed.
constexpr double kDiscriminationDb = 2.5;

double detectionThresholdDb(double frequencyHz);
// 10 dB above the threshold, in g peak.
double clearlyFeltG(double frequencyHz);

}  // namespace qvx_android
