// Where a sound's onsets lie and how strong each is: aubio's detector finds
// them, the waveform places them to the sample.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qvx_toolkit {

struct Onset {
    std::size_t sample = 0;
    float strength = 0;  // rise of the peak level across the onset, full scale 1
};

// `sensitivity` 0..100 (percent); onsets closer than `minGapMs` to the one
// before are not reported; frames under `floorDb` (dBFS) are silence.
std::vector<Onset> detectOnsets(const std::vector<float> &samples, int32_t rate,
                                double sensitivity, double minGapMs, double floorDb);

}  // namespace qvx_toolkit
