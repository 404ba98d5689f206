// What the analysis of a sound saw, for a plot that shows why the clip made
// from it is as it is.
#pragma once

#include <vector>

namespace qvx_toolkit {

struct AudioTrace {
    double frameMs = 0;           // between two values of levelDb
    std::vector<double> levelDb;  // smoothed level of each frame, dBFS
    double referenceDb = 0;       // the smoothed level's loudest: 100 %
    double hitReferenceDb = 0;    // the loudest 5 ms: a transient at 100 %
    double openGateDb = 0;        // a sustained part opens above it
    double tailGateDb = 0;        // and lasts while above this
    std::vector<double> riseDb;   // per millisecond: the hit level's rise over the gap before
    double hitRiseDb = 0;         // a peak of the level stands out this much to be a hit
    double onsetRiseDb = 0;       // a detected onset's peak rises this much to be one
    std::vector<bool> inNoise;    // per millisecond: the sound is a noise, where pulses count
    double pulseRiseDb = 0;       // a peak in a noise stands out this much to be a pulse
};

}  // namespace qvx_toolkit
