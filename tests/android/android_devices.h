// The devices the translation's claims are checked on: the tool's built-in
// actuator (where the toolkit is built) and two motors made from
// datasheets with the bring-up, each with the profile the bring-up makes
// for it and the Vibrator measured from the pair. Made once per process.
#pragma once

#include <quorvantelix.h>

#include <memory>
#include <string>
#include <vector>

#include "android/clip/service_clip.h"
#include "android/core/vibrator.h"
#include "sim/simulation.h"

namespace qvxandroidtest {

struct Device {
    std::string name;
    LmpPara motor{};
    std::shared_ptr<DevPara> profile;
    qvx_android::Vibrator vibrator;
};

const std::vector<Device> &Devices();
std::vector<std::string> DeviceNames();
const Device &DeviceNamed(const std::string &name);

// What the device does with a clip of the translation: the library's drive
// and its simulation on the standard jig.
struct Played {
    std::vector<float> drive;
    qvx_sim::Simulation simulation;
    std::vector<double> envelopeG;  // Hilbert envelope of the device acceleration
    double rate = 0;
};
// `untilMs` > 0 simulates only the drive's first untilMs.
Played Play(const Device &d, const qvx_android::Clip &clip, int32_t untilMs = 0);

// Frequency of the device acceleration where its envelope stays above half
// its peak, from the zero crossings there.
double DominantFrequencyHz(const Played &p);
// Time of the envelope's peak, s.
double PeakTimeS(const Played &p);

}  // namespace qvxandroidtest
