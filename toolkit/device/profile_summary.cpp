// What `profile show` and `motor show` print, in the records' own units.
#include "toolkit/device/profile_summary.h"

#include <algorithm>
#include <sstream>

#include "toolkit/clip/json_input.h"

namespace qvx_toolkit {

// Bare fields stream directly, the rest go through formatFloat. The byte count is the size of the
// struct, so it reads the same for each profile.
std::string profileSummary(const DevPara &p) {
    std::ostringstream s;
    // Only the lowest bit of flags decides: 3 shows on, 2 shows off.
    const bool bankMode = (p.flags & 1) != 0;
    s << "device profile: " << kProfileBytes << " bytes, bankMode " << (bankMode ? "on" : "off")
      << "\n";
    s << "  transient: " << p.transFreqLo << " to " << p.transFreqHi << " Hz, sharpness map "
      << formatFloat(p.transSharpLo) << " to " << formatFloat(p.transSharpHi) << ", intensity gain "
      << formatFloat(p.transIntsyGain) << " exp " << formatFloat(p.transIntsyExp) << "\n";
    s << "  continuous: " << p.contFreqLo << " to " << p.contFreqHi << " Hz, sharpness map "
      << formatFloat(p.contSharpLo) << " to " << formatFloat(p.contSharpHi) << ", intensity gain "
      << formatFloat(p.contIntsyGain) << " exp " << formatFloat(p.contIntsyExp) << "\n";
    s << "  bank: WaveNum " << p.WaveNum << ", frequencies";
    // WaveNum is printed as stored but bounds the loops only after clamping, so a bad count can't
    // carry the index outside 0 to QVX_BANK_SIZE - 1: -1 prints as -1 and lists no frequencies.
    int n = std::clamp(p.WaveNum, 0, QVX_BANK_SIZE);
    for (int i = 0; i < n; ++i) s << " " << formatFloat(p.awaveFreq[i]);
    s << " Hz\n";
    for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
        s << "  class " << c << ": lengths";
        for (int i = 0; i < n; ++i) s << " " << formatFloat(p.awaveLen[c][i]);
        s << "; limit";
        // Limits cover the whole bank whatever WaveNum says, so this list can be longer than the
        // lengths before it.
        for (int i = 0; i < QVX_BANK_SIZE; ++i) s << " " << formatFloat(p.limitTable[c][i]);
        s << "\n";
    }
    s << "  contGain";
    // One gain per bank slot, shared by the classes and also shown in full.
    for (int i = 0; i < QVX_BANK_SIZE; ++i) s << " " << formatFloat(p.contGainTable[i]);
    s << "\n";
    return s.str();
}

std::string motorSummary(const LmpPara &m) {
    std::ostringstream s;
    s << "motor: mass " << formatFloat(m.mass) << " g, F0 " << formatFloat(m.F0) << " Hz, dampF "
      << formatFloat(m.dampF) << " Hz, Re " << formatFloat(m.Re) << " ohm, Bl " << formatFloat(m.Bl)
      << " (blX0 " << formatFloat(m.blX0) << ", blK " << formatFloat(m.blK) << "), X_limit "
      << formatFloat(m.X_limit) << ", Umax " << formatFloat(m.Umax) << "\n";
    return s.str();
}

}  // namespace qvx_toolkit
