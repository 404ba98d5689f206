// The frequency band a designer asks the analysis to listen to.
#pragma once

#include <cstdint>
#include <vector>

namespace qvx_toolkit {

// Limits `samples` to lowHz..highHz in place: a fourth-order Butterworth
// high-pass at lowHz (none for 0) and low-pass at highHz (none for 0 or at
// the Nyquist frequency and above), run forwards and backwards so that onsets
// keep their times.
void limitToBand(std::vector<float> &samples, int32_t rate, double lowHz, double highHz);

}  // namespace qvx_toolkit
