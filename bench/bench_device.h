// The device a benchmark renders for: a linear resonant actuator near 170 Hz
// and a profile tuned for it, both built in code so the numbers depend on
// nothing outside this folder.
#ifndef QVX_BENCH_DEVICE_H
#define QVX_BENCH_DEVICE_H

#include <quorvantelix.h>

namespace qvxbench {

// Motor record: 1.2 g moving mass, 170 Hz resonance, Q about 8, 8 ohm coil,
// a force factor that falls off slowly with displacement, 2 V maximum drive.
const LmpPara &BenchMotor();

// Frequency-mode profile: transients 120 to 220 Hz from Hann-windowed bursts
// stored at 11 bank frequencies (120, 130, ... 220 Hz), continuous events
// 150 to 190 Hz. Its tables are set from the motor's impedance so that full
// intensity drives past 0.95 x Umax at every sharpness.
const DevPara &BenchProfile();

}  // namespace qvxbench

#endif
