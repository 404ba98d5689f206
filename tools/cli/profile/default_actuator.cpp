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
//    limit table therefore brings the peak of every stored wave, stretched to
//    the frequency of its grid point and run through the renderer's inverse
//    model and smoothing, to kTransientTarget x Umax. The headroom covers the
//    sharpnesses between grid points, where the limit is interpolated and the
//    nearest stored wave is stretched a few percent further, and output rates
//    other than the bank's.
//  - A continuous event's level follows its amplitude up to 0.95 x Umax, then
//    saturates there. The gain table sets the full-intensity displacement
//    amplitude so that the smoothed drive of an event of 40 ms or more, fades
//    included, just reaches kContinuousTarget x Umax: full intensity gives
//    0.95 and lower intensities stay proportional to the intensity law.
//    Events longer than 1.1 s skip the smoothing filter and come out up to
//    about 1.4 x higher before normalisation, still below the 2 x Umax at
//    which the renderer reports an error.
#include "profile/default_actuator.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qvx_cli {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBankRate = 24000.0;   // rate of the stored waves and of transient synthesis
constexpr double kSmoothingHz = 500.0;  // cutoff of the renderer's zero-phase smoothing
constexpr double kTransientTarget = 1.15;
constexpr double kContinuousTarget = 1.03;
constexpr double kBankPeakMm = 0.5;  // stored waves peak at 0.5 mm; limits scale them

constexpr int kTransLo = 130, kTransHi = 300;  // Hz, sharpness 0 to 1
constexpr int kContLo = 130, kContHi = 250;

// Stored waves are the motor's own response to a force burst at the bank
// frequency. The renderer picks the class from the event's duration: 6 ms ->
// 1, 4 ms -> 2, 3 ms -> 3, anything else -> 0, so a shorter duration asks for
// a shorter push and a crisper click. Burst and ring-down are counted in
// cycles of the bank frequency, so a stored wave stretched to a neighbouring
// frequency is close to the response the motor would give there. The longest
// wave, class 1 at 130 Hz, is 3.25 cycles = 600 samples (25 ms), which leaves
// the stretch to any mapped frequency well inside the renderer's 960-sample
// scratch.
constexpr double kBurstCycles[QVX_WAVE_CLASSES] = {2.0, 2.25, 1.5, 1.0};
constexpr double kRingCycles = 1.0;
constexpr int kSubsteps = 8;  // integration steps per stored sample

struct Model {
    double m, k, c, re, bl, h, o;
};

Model modelOf(const LmpPara &lmp) {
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
void smooth(std::vector<double> &y, double fs) {
    const double b = std::exp(-2.0 * kPi * kSmoothingHz / fs);
    double acc = 0;
    for (double &v : y) v = acc = (1 - b) * v + b * acc;
    acc = 0;
    for (auto it = y.rbegin(); it != y.rend(); ++it) *it = acc = (1 - b) * *it + b * acc;
}

// Envelope value and its first two time derivatives.
struct Envelope {
    double e, de, dde;
};

// A sine at f under an envelope: the displacement waveforms used here.
struct Excitation {
    double f, amp, length;  // Hz, mm, s
    Envelope (*envelope)(double t, double length);
    // Displacement, velocity and acceleration at time t, in mm, mm/s, mm/s^2.
    void at(double t, double &x, double &v, double &a) const {
        const double w = 2 * kPi * f, s = std::sin(w * t), c = std::cos(w * t);
        const Envelope en = envelope(t, length);
        x = amp * s * en.e;
        v = amp * (w * c * en.e + s * en.de);
        a = amp * (-w * w * s * en.e + 2 * w * c * en.de + s * en.dde);
    }
};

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
double drivePeak(const Excitation &x, const Model &md) {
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
double amplitudeFor(Excitation shape, double target, const Model &md) {
    double scale = target / drivePeak(shape, md);
    Excitation scaled = shape;
    scaled.amp *= scale;
    return scale * target / drivePeak(scaled, md);
}

// Displacement of the moving mass, in mm, driven from rest by a force burst:
// `burstCycles` of a sine at f under a raised-cosine envelope, which starts
// and ends the push without a jerk. The force is applied straight to the mass
// (a current drive), so only the mechanical damping acts; the back-EMF that a
// voltage drive adds is the inverse model's business. The mass then rings
// down freely near F0, and over the ring-down the wave is tapered by a
// falling raised cosine to reach rest at its last sample, as an actively
// braked actuator does; the free ring-down of a Q near 9 lasts tens of ms,
// longer than a click may. The result is scaled to a peak of kBankPeakMm.
//
// RK4 in double precision at kSubsteps x 24000 Hz: about 1100 steps per
// cycle of F0, far below any error that survives storage as float.
std::vector<double> burstResponse(double f, double burstCycles, int n, const Model &md) {
    const double w0sq = md.k / md.m, beta = md.c / md.m;
    const double w = 2 * kPi * f, burstLen = burstCycles / f;
    auto force = [&](double t) {  // per unit mass; its scale drops out below
        if (t >= burstLen) return 0.0;
        const double e = std::sin(kPi * t / burstLen);
        return e * e * std::sin(w * t);
    };
    auto accel = [&](double t, double x, double v) { return force(t) - beta * v - w0sq * x; };

    std::vector<double> y(static_cast<std::size_t>(n), 0.0);
    const double h = 1.0 / (kBankRate * kSubsteps);
    double x = 0, v = 0;
    for (int s = 1; s < n; ++s) {
        for (int k = 0; k < kSubsteps; ++k) {
            const double t = ((s - 1) * kSubsteps + k) * h;
            const double k1x = v, k1v = accel(t, x, v);
            const double k2x = v + h / 2 * k1v,
                         k2v = accel(t + h / 2, x + h / 2 * k1x, v + h / 2 * k1v);
            const double k3x = v + h / 2 * k2v,
                         k3v = accel(t + h / 2, x + h / 2 * k2x, v + h / 2 * k2v);
            const double k4x = v + h * k3v, k4v = accel(t + h, x + h * k3x, v + h * k3v);
            x += h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
            v += h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
        }
        y[static_cast<std::size_t>(s)] = x;
    }

    // The taper and its slope both vanish at the last sample, so the wave ends
    // with the mass at rest and no step for the inverse model to turn into a
    // spike of drive.
    const double tapStart = burstLen * kBankRate, tapEnd = n - 1.0;
    for (int s = 0; s < n; ++s) {
        if (s <= tapStart) continue;
        const double c = std::cos(kPi / 2 * (s - tapStart) / (tapEnd - tapStart));
        y[static_cast<std::size_t>(s)] *= s >= tapEnd ? 0.0 : c * c;
    }
    double peak = 0;
    for (double d : y) peak = std::max(peak, std::fabs(d));
    for (double &d : y) d *= kBankPeakMm / peak;
    return y;
}

// A stored wave as the renderer plays it for a transient at `target` Hz in
// frequency mode: the entry nearest in frequency, stretched by linear
// interpolation to the renderer's length and rate, both computed in single
// precision as it does.
std::vector<double> stretchedWave(const DevPara &p, int c, float target) {
    int i = 0;
    for (int j = 1; j < QVX_BANK_SIZE; ++j) {
        if (std::fabs(p.awaveFreq[j] - target) < std::fabs(p.awaveFreq[i] - target)) i = j;
    }
    const float *src = p.awaveBank[c][i];
    const int count = static_cast<int>(p.awaveLen[c][i]);
    const float bankFreq = p.awaveFreq[i];
    const int n = static_cast<int>(std::lround(p.awaveLen[c][i] * bankFreq / target));
    const int newRate = static_cast<int>(static_cast<float>(kBankRate) * bankFreq / target);
    std::vector<double> y(static_cast<std::size_t>(n), 0.0);
    for (int j = 0; j < n; ++j) {
        const double pos = j * kBankRate / newRate;
        const int k = std::min(static_cast<int>(pos), count - 1);
        const double frac = pos - k, next = k + 1 < count ? src[k + 1] : 0.0;
        y[static_cast<std::size_t>(j)] = src[k] + frac * (next - src[k]);
    }
    return y;
}

// Peak drive voltage of a displacement wave at the bank rate scaled by
// `scale`: the renderer's differences (central, over two sample steps, zero
// at the two samples of each end) and its smoothing.
double drivePeak(const std::vector<double> &x, double scale, const Model &md) {
    const std::size_t n = x.size();
    const double r = kBankRate / 2;
    std::vector<double> y(n, 0.0);
    for (std::size_t i = 2; i + 2 < n; ++i) {
        const double d = scale * x[i];
        const double v = scale * r * (x[i + 1] - x[i - 1]);
        const double a = scale * r * r * (x[i + 2] - 2 * x[i] + x[i - 2]);
        const double bl = md.bl * (1 - md.h * d * d - md.o);
        y[i] = (md.re * (md.m * a + md.k * d + md.c * v) / bl + bl * v) / 1000.0;
    }
    smooth(y, kBankRate);
    double peak = 0;
    for (double v : y) peak = std::max(peak, std::fabs(v));
    return peak;
}

// Limit that brings the drive peak of a stretched wave to `target` volts,
// refined once for the force factor as amplitudeFor is.
double limitFor(const std::vector<double> &x, double target, const Model &md) {
    const double scale = target / drivePeak(x, 1.0, md);
    return scale * target / drivePeak(x, scale, md);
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
        p->awaveFreq[i] =
            static_cast<float>(std::lround(mappedFrequency(kTransLo, kTransHi, i / 10.0)));
    }

    for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
        for (int i = 0; i < QVX_BANK_SIZE; ++i) {
            const double f = p->awaveFreq[i];
            const int n =
                static_cast<int>(std::lround((kBurstCycles[c] + kRingCycles) / f * kBankRate));
            const std::vector<double> wave = burstResponse(f, kBurstCycles[c], n, md);
            p->awaveLen[c][i] = static_cast<float>(n);
            for (int s = 0; s < n; ++s)
                p->awaveBank[c][i][s] = static_cast<float>(wave[static_cast<std::size_t>(s)]);
        }
        // Limits at the sharpness grid, from the stored waves as the renderer
        // will play them at the mapped frequency of each grid point.
        for (int j = 0; j < QVX_BANK_SIZE; ++j) {
            const float f = static_cast<float>(mappedFrequency(kTransLo, kTransHi, j / 10.0));
            p->limitTable[c][j] = static_cast<float>(
                limitFor(stretchedWave(*p, c, f), kTransientTarget * motor.Umax, md));
        }
    }

    for (int j = 0; j < QVX_BANK_SIZE; ++j) {
        const double f = mappedFrequency(kContLo, kContHi, j / 10.0);
        const Excitation sweep{f, 1.0, kSteadyLength, fadedEnvelope};  // 1 mm: the gain is in mm
        p->contGainTable[j] =
            static_cast<float>(amplitudeFor(sweep, kContinuousTarget * motor.Umax, md));
    }
    return p;
}

}  // namespace qvx_cli
