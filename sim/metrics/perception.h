// What a hand can feel: the detection threshold of vibration on the hand
// against frequency, and a level measured against it. The curve is the one
// a phone's vibrator test utilities check envelope effects with (dB re 1 g
// peak), interpolated linearly in Hz and held at its ends.
#ifndef QVX_SIM_METRICS_PERCEPTION_H
#define QVX_SIM_METRICS_PERCEPTION_H

namespace qvx_sim {

// Acceleration just detectable at `frequencyHz`, dB re 1 g peak; not a
// number for a frequency that is not one.
double detectionThresholdDb(double frequencyHz);

// dB above the detection threshold of a peak acceleration in g at a
// frequency; minus infinity for no acceleration, not a number when the
// frequency is not one.
double sensationLevelDb(double peakG, double frequencyHz);

}  // namespace qvx_sim

#endif
