// The stored transient waves: what the moving mass of this motor does when
// a short drive at a bank frequency pushes it from rest and a brake stops it.
#ifndef QVX_BRINGUP_BANK_WAVES_H
#define QVX_BRINGUP_BANK_WAVES_H

#include <quorvantelix.h>

#include <vector>

#include "src/internal.h"

namespace qvx_bringup {

constexpr double kBankRate = qvx::kBankRate;  // Hz, of the stored waves

// The renderer picks the class from the event's duration (6 ms -> 1,
// 4 ms -> 2, 3 ms -> 3, any other -> 0), so a shorter duration asks for a
// shorter push and a crisper click. Counted in cycles of the bank frequency,
// so that a wave stretched to a neighbouring frequency stays close to what
// the motor would do there.
constexpr double kBurstCycles[QVX_WAVE_CLASSES] = {2.0, 2.25, 1.5, 1.0};
constexpr double kBrakeCycles = 1.0;

// The event duration in ms that selects each class.
constexpr int kClassDurationMs[QVX_WAVE_CLASSES] = {0, 6, 4, 3};

// Stored samples of a wave of `waveClass` at `frequencyHz`: burst and brake.
int waveLength(double frequencyHz, int waveClass);

// Rising whole frequencies in geometric steps from `fromHz` to `toHz`, the
// ends included (one entry: `fromHz`). Throws std::invalid_argument when
// rounding makes two entries equal.
std::vector<float> bankFrequencies(int entries, double fromHz, double toHz);

// The displacement in mm of the moving mass, from the forward model at the
// bank rate, peaking at 1 mm (the limit table then reads as the peak
// displacement the renderer plays). The drive is `burstCycles` of a sine at
// the frequency under a raised-cosine envelope, which starts and ends the
// push without a jerk; the mass then rings with the coil held at 0 V, and a
// brake, a falling raised cosine over the ring, brings it to rest with no
// slope at the last sample. The renderer's inverse model turns that brake
// into the drive that stops the mass, as an actively braked actuator is
// driven; the free ring-down of a phone motor lasts tens of ms, longer than
// a click may.
std::vector<float> clickWave(const LmpPara &motor, double frequencyHz, int waveClass);

}  // namespace qvx_bringup

#endif
