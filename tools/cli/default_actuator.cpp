// The built-in actuator, derived from its lumped model rather than typed in,
// so that a change of one physical parameter re-tunes every table.
//
// Units follow the motor record: displacement in mm, mass in g, force factor
// in N/A, so the inverse model's force comes out in mN, its current in mA and
// its voltage, after the division by 1000, in V.
//
// Tuning goals, from how the renderer normalises:
//  - A transient's level is set by its mapped intensity alone once its drive
//    peak reaches 0.95 x Umax (it is then scaled to 0.95 x |intensity|). The
//    limit table therefore brings the peak of every stretched bank wave to
//    kTransientTarget x Umax, with headroom for what the estimate below
//    leaves out (sampled derivatives, linear resampling).
//  - A continuous event's level follows its amplitude up to 0.95 x Umax, then
//    saturates there. The gain table sets the full-intensity displacement
//    amplitude so that the smoothed drive of an event of 40 ms or more, fades
//    included, just reaches kContinuousTarget x Umax: full intensity gives
//    0.95 and lower intensities stay proportional to the intensity law.
//    Events longer than 1.1 s skip the smoothing filter and come out up to
//    about 1.4 x higher before normalisation, still below the 2 x Umax at
//    which the renderer reports an error.
#include "default_actuator.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qvx_cli {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBankRate = 24000.0;    // rate of the stored waves and of transient synthesis
constexpr double kSmoothingHz = 500.0;   // cutoff of the renderer's zero-phase smoothing
constexpr double kTransientTarget = 1.15;
constexpr double kContinuousTarget = 1.03;
constexpr double kBankPeakMm = 0.5;      // stored bursts peak at 0.5 mm; limits scale them

constexpr int kTransLo = 130, kTransHi = 300;  // Hz, sharpness 0 to 1
constexpr int kContLo = 130, kContHi = 250;

// Cycles per burst by wave class. The renderer picks the class from the
// event's duration: 6 ms -> 1, 4 ms -> 2, 3 ms -> 3, anything else -> 0, so a
// shorter duration asks for a crisper click.
constexpr double kClassCycles[QVX_WAVE_CLASSES] = {2.0, 2.5, 1.5, 1.0};

struct Model {
    double m, k, c, re, bl, h, o;
};

Model modelOf(const LmpPara& lmp) {
    Model md;
    md.m = lmp.mass / 1000.0;
    md.k = md.m * 4.0 * kPi * kPi * lmp.F0 * lmp.F0;
    md.c = md.m * lmp.dampF * 2.0 * kPi / 27.28753;
    md.re = lmp.Re;
    md.bl = lmp.Bl;
    md.h = lmp.blK / 2.0;
    md.o = lmp.blK * lmp.blX0 * lmp.blX0;
    return md;
}

// Frequency of the mapping at a mapped sharpness, rounded to 0.01 Hz as the
// renderer does.
double mappedFrequency(int lo, int hi, double sharp) {
    double f = lo * std::exp(std::log(static_cast<double>(hi) / lo) * sharp);
    return std::floor(f * 100.0 + 0.5) / 100.0;
}

// One-pole low-pass run forward and backward, as the renderer smooths.
void smooth(std::vector<double>& y, double fs) {
    const double b = std::exp(-2.0 * kPi * kSmoothingHz / fs);
    double acc = 0;
    for (double& v : y) v = acc = (1 - b) * v + b * acc;
    acc = 0;
    for (auto it = y.rbegin(); it != y.rend(); ++it) *it = acc = (1 - b) * *it + b * acc;
}

// Envelope value and its first two time derivatives.
struct Envelope {
    double e, de, dde;
};

// A sine at f under an envelope: the displacement waveforms used here.
struct Excitation {
    double f, amp, length;             // Hz, mm, s
    Envelope (*envelope)(double t, double length);
    // Displacement, velocity and acceleration at time t, in mm, mm/s, mm/s^2.
    void at(double t, double& x, double& v, double& a) const {
        const double w = 2 * kPi * f, s = std::sin(w * t), c = std::cos(w * t);
        const Envelope en = envelope(t, length);
        x = amp * s * en.e;
        v = amp * (w * c * en.e + s * en.de);
        a = amp * (-w * w * s * en.e + 2 * w * c * en.de + s * en.dde);
    }
};

// Bursts: a raised-cosine envelope over the whole wave, so it starts and ends
// at rest (zero displacement and velocity), as a driven and actively braked
// moving mass does.
Envelope burstEnvelope(double t, double length) {
    const double u = kPi / length;
    return {std::sin(u * t) * std::sin(u * t), u * std::sin(2 * u * t), 2 * u * u * std::cos(2 * u * t)};
}

Excitation burst(double f, double cycles, double amp) { return {f, amp, cycles / f, burstEnvelope}; }

// Continuous events: the renderer's raised-cosine fades of 20 ms at both ends
// around a steady sine. The fade-in asks for a kick of drive near resonance,
// so the peak, not the steady level, is what normalisation sees.
constexpr double kFade = 0.02, kSteadyLength = 0.3;
Envelope fadedEnvelope(double t, double length) {
    double r = t < kFade ? t : length - t;
    if (r >= kFade) return {1, 0, 0};
    const double u = kPi / kFade, sign = t < kFade ? 1 : -1;
    return {(1 - std::cos(u * r)) / 2, sign * u * std::sin(u * r) / 2, u * u * std::cos(u * r) / 2};
}

// Peak drive voltage of a displacement waveform through the inverse model
// and the smoothing, at the bank rate.
double drivePeak(const Excitation& x, const Model& md) {
    const int n = static_cast<int>(std::lround(x.length * kBankRate));
    std::vector<double> y(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        double d, v, a;
        x.at(i / kBankRate, d, v, a);
        const double force = md.m * a + md.k * d + md.c * v;
        const double bl = md.bl * (1 - md.h * d * d - md.o);
        y[static_cast<std::size_t>(i)] = (md.re * force / bl + bl * v) / 1000.0;
    }
    smooth(y, kBankRate);
    double peak = 0;
    for (double v : y) peak = std::max(peak, std::fabs(v));
    return peak;
}

// Amplitude that brings the drive peak of `shape` scaled to it to `target`
// volts. The force factor falls with displacement, so the first estimate is
// refined once at the amplitude it gives.
double amplitudeFor(Excitation shape, double target, const Model& md) {
    double scale = target / drivePeak(shape, md);
    Excitation scaled = shape;
    scaled.amp *= scale;
    return scale * target / drivePeak(scaled, md);
}

}  // namespace

LmpPara defaultMotor() {
    LmpPara m{};
    m.mass = 1.2f;     // g, moving mass
    m.F0 = 170.0f;     // Hz
    m.dampF = 500.0f;  // mechanical Q near 9; with the back-EMF about 7
    m.Re = 12.0f;      // ohm
    m.X_limit = 1.5f;  // V: transients are capped at the maximum drive
    m.Bl = 0.7f;       // N/A
    m.blX0 = 0.05f;    // mm, rest offset of the magnet
    m.blK = 0.2f;      // 1/mm^2: 2 % less force factor at 0.45 mm
    m.Umax = 1.5f;     // V peak
    return m;
}

ProfilePtr defaultProfile() {
    ProfilePtr p = makeZeroProfile();
    const LmpPara motor = defaultMotor();
    const Model md = modelOf(motor);

    p->transFreqLo = kTransLo;
    p->transFreqHi = kTransHi;
    p->contFreqLo = kContLo;
    p->contFreqHi = kContHi;
    p->flags = 0;  // frequency mode: stored waves are stretched to the target
    p->transSharpLo = 0.0f;
    p->transSharpHi = 1.0f;
    p->contSharpLo = 0.0f;
    p->contSharpHi = 1.0f;
    p->transIntsyGain = 1.0f;
    p->transIntsyExp = 0.0f;
    p->contIntsyGain = 1.0f;
    p->contIntsyExp = 0.0f;
    p->WaveNum = QVX_BANK_SIZE;

    // Bank frequencies: geometric steps over the transient range, whole Hz,
    // so the first and last entries are the range's ends.
    for (int i = 0; i < QVX_BANK_SIZE; ++i) {
        p->awaveFreq[i] = static_cast<float>(std::lround(mappedFrequency(kTransLo, kTransHi, i / 10.0)));
    }

    for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
        for (int i = 0; i < QVX_BANK_SIZE; ++i) {
            const Excitation wave = burst(p->awaveFreq[i], kClassCycles[c], kBankPeakMm);
            const int n = static_cast<int>(std::lround(wave.length * kBankRate));
            p->awaveLen[c][i] = static_cast<float>(n);
            for (int s = 0; s < n; ++s) {
                double x, v, a;
                wave.at(s / kBankRate, x, v, a);
                p->awaveBank[c][i][s] = static_cast<float>(x);
            }
        }
        // Limits at the sharpness grid: the stored wave of the nearest bank
        // frequency, stretched to the mapped frequency, is a burst of the same
        // cycles at that frequency.
        for (int j = 0; j < QVX_BANK_SIZE; ++j) {
            const double f = mappedFrequency(kTransLo, kTransHi, j / 10.0);
            const Excitation stretched = burst(f, kClassCycles[c], kBankPeakMm);
            p->limitTable[c][j] = static_cast<float>(amplitudeFor(stretched, kTransientTarget * motor.Umax, md));
        }
    }

    for (int j = 0; j < QVX_BANK_SIZE; ++j) {
        const double f = mappedFrequency(kContLo, kContHi, j / 10.0);
        const Excitation sweep{f, 1.0, kSteadyLength, fadedEnvelope};  // 1 mm: the gain is in mm
        p->contGainTable[j] = static_cast<float>(amplitudeFor(sweep, kContinuousTarget * motor.Umax, md));
    }
    return p;
}

}  // namespace qvx_cli
