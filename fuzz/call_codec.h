// Raw bytes <-> one whole call of Vib_MoveX_Algo, for the fuzz target and for
// the program that writes its seed corpus.
//
// The byte stream is read front to back; a field read past the end is 0, and
// a tag of 0 always means "the base value". A short input therefore decodes to
// a valid clip on a valid profile and motor, and each extra byte moves one
// field away from it. Most fields start with a one-byte tag:
//
//   0x00         base value of the field
//   0x01..0xBF   an entry of the field's table of interesting values (the
//                table is indexed modulo its size)
//   0xC0..0xFE   a value from the field's ordinary range (ints: a 16-bit
//                offset into [lo, hi]; floats: the base scaled by int16/256)
//   0xFF         a raw 32-bit value (int32, or float bits) follows
//
// The device profile (176496 bytes) is never carried whole: the input picks
// one of a few valid base profiles built here and then overrides chosen fields,
// tables, bank samples or arbitrary words with values from the stream.
#ifndef QVX_FUZZ_CALL_CODEC_H
#define QVX_FUZZ_CALL_CODEC_H

#include <float.h>
#include <math.h>
#include <stdint.h>
#include <string.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include <quorvantelix.h>
#include "common/constants.h"

namespace qvx_fuzz {

constexpr int32_t kMaxEvents = 16;
constexpr int32_t kMaxCurves = 4;
constexpr int32_t kCurveSlots = QVX_CURVE_SLOTS;
constexpr int32_t kProfileWords = static_cast<int32_t>(sizeof(DevPara) / 4);
constexpr int32_t kBankSamples = QVX_WAVE_CLASSES * QVX_BANK_SIZE * QVX_BANK_WAVE_LEN;
constexpr int kBaseVariants = 4;

constexpr uint8_t kTagBase = 0x00;
constexpr uint8_t kTagRangeFirst = 0xC0;
constexpr uint8_t kTagRaw = 0xFF;

inline float FloatOfBits(uint32_t bits) {
    float f;
    memcpy(&f, &bits, 4);
    return f;
}
inline uint32_t BitsOfFloat(float f) {
    uint32_t bits;
    memcpy(&bits, &f, 4);
    return bits;
}

// Values that sit on the edges of float arithmetic; every float field also
// draws from these.
inline const std::vector<float> &SpecialFloats() {
    static const std::vector<float> v = {0.0f,     -0.0f,    NAN,       -NAN,     INFINITY,
                                         -INFINITY, FLT_MAX,  -FLT_MAX,  FLT_MIN,  1e-45f,
                                         -1e-45f,  1.0f,     -1.0f,     0.5f,     2.0f,
                                         1e30f,    -1e30f,   1e-30f,    16777216.0f, 2147483648.0f};
    return v;
}

class Reader {
  public:
    Reader(const uint8_t *data, size_t size) : p_(data), end_(data + size) {}

    uint8_t U8() { return p_ < end_ ? *p_++ : 0; }
    uint16_t U16() {
        const uint16_t lo = U8();
        return static_cast<uint16_t>(lo | (static_cast<uint16_t>(U8()) << 8));
    }
    uint32_t U32() {
        const uint32_t lo = U16();
        return lo | (static_cast<uint32_t>(U16()) << 16);
    }

    int32_t Int(int32_t base, std::initializer_list<int32_t> table, int32_t lo, int32_t hi) {
        const uint8_t tag = U8();
        if (tag == kTagBase) return base;
        if (tag == kTagRaw) return static_cast<int32_t>(U32());
        if (tag >= kTagRangeFirst) {
            const int64_t span = static_cast<int64_t>(hi) - lo + 1;
            return static_cast<int32_t>(lo + static_cast<int64_t>(U16()) % span);
        }
        return table.begin()[(tag - 1) % table.size()];
    }

    float Float(float base, std::initializer_list<float> table) {
        const uint8_t tag = U8();
        if (tag == kTagBase) return base;
        if (tag == kTagRaw) return FloatOfBits(U32());
        if (tag >= kTagRangeFirst) return base * (static_cast<float>(static_cast<int16_t>(U16())) / 256.0f);
        const size_t k = (tag - 1u) % (table.size() + SpecialFloats().size());
        return k < table.size() ? table.begin()[k] : SpecialFloats()[k - table.size()];
    }

  private:
    const uint8_t *p_;
    const uint8_t *end_;
};

// The mirror of Reader for writing seeds: every value goes out raw, which
// decodes to exactly that value whatever the tables hold.
class Writer {
  public:
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v) {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void Base() { U8(kTagBase); }
    void Int(int32_t v) {
        U8(kTagRaw);
        U32(static_cast<uint32_t>(v));
    }
    void Float(float v) {
        U8(kTagRaw);
        U32(BitsOfFloat(v));
    }
    std::vector<uint8_t> bytes;
};

// ---------------------------------------------------------------------------
// Base actuator: a phone LRA near 170 Hz with bursts of 0.5 mm peak. The
// values only need to be plausible; the point is that an input which leaves
// them alone reaches every stage of the renderer.

inline LmpPara BaseMotor() {
    LmpPara m{};
    m.mass = 1.2f;
    m.F0 = 170.0f;
    m.dampF = 500.0f;
    m.Re = 12.0f;
    m.X_limit = 1.5f;
    m.Bl = 0.7f;
    m.blX0 = 0.05f;
    m.blK = 0.2f;
    m.Umax = 1.5f;
    return m;
}

// Variant 0: frequency mode, 11 entries, bursts of 1 to 2.5 cycles.
// Variant 1: frequency mode, class-0 waves stored at the full 1000 samples.
// Variant 2: bank mode, 11 entries.
// Variant 3: frequency mode with the smallest bank (2 entries), short waves.
inline void BuildBaseProfile(int variant, DevPara *p) {
    memset(p, 0, sizeof(*p));
    using qvx_common::kPi;
    p->transFreqLo = 130;
    p->transFreqHi = 300;
    p->contFreqLo = 130;
    p->contFreqHi = 250;
    p->flags = variant == 2 ? 1 : 0;
    p->transSharpHi = 1.0f;
    p->transSharpLo = 0.0f;
    p->contSharpHi = 1.0f;
    p->contSharpLo = 0.0f;
    p->transIntsyGain = 1.0f;
    p->transIntsyExp = 0.0f;
    p->contIntsyGain = 1.0f;
    p->contIntsyExp = 0.0f;
    p->WaveNum = variant == 3 ? 2 : QVX_BANK_SIZE;
    for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
        for (int j = 0; j < QVX_BANK_SIZE; ++j) p->limitTable[c][j] = 0.9f + 0.02f * static_cast<float>(j);
    }
    for (int j = 0; j < QVX_BANK_SIZE; ++j) p->contGainTable[j] = 0.3f + 0.01f * static_cast<float>(j);
    for (int i = 0; i < QVX_BANK_SIZE; ++i) {
        p->awaveFreq[i] = static_cast<float>(lround(130.0 * exp(log(300.0 / 130.0) * i / 10.0)));
    }
    if (variant == 3) {
        p->awaveFreq[0] = 150.0f;
        p->awaveFreq[1] = 230.0f;
    }
    const double cycles[QVX_WAVE_CLASSES] = {2.0, 2.5, 1.5, 1.0};
    for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
        for (int i = 0; i < QVX_BANK_SIZE; ++i) {
            const double f = p->awaveFreq[i];
            double cyc = variant == 3 ? 0.5 : cycles[c];
            long n = lround(cyc / f * 24000.0);
            if (variant == 1 && c == 0) n = QVX_BANK_WAVE_LEN;
            if (n > QVX_BANK_WAVE_LEN) n = QVX_BANK_WAVE_LEN;
            p->awaveLen[c][i] = static_cast<float>(n);
            for (long s = 0; s < n; ++s) {
                const double t = s / 24000.0, env = sin(kPi * s / n);
                p->awaveBank[c][i][s] = static_cast<float>(0.5 * sin(2 * kPi * f * t) * env * env);
            }
        }
    }
}

inline const DevPara &BaseProfile(int variant) {
    static std::unique_ptr<DevPara[]> bases;
    if (!bases) {
        bases.reset(new DevPara[kBaseVariants]);
        for (int v = 0; v < kBaseVariants; ++v) BuildBaseProfile(v, &bases[v]);
    }
    return bases[variant];
}

// ---------------------------------------------------------------------------

struct Call {
    HapSlicePara clip{};
    std::vector<int32_t> events, intsyTime, intsyValue, sharpTime, sharpValue;
    std::unique_ptr<DevPara> profile{new DevPara};
    LmpPara motor{};
    int variant = 0;

    // Points the clip's arrays at the vectors; a count of 0 or less passes
    // null, so a library that reads an array it was told is empty faults.
    void Bind() {
        clip.events = clip.eventNum > 0 ? events.data() : nullptr;
        clip.intsyCurveTime = clip.intsyCurveNum > 0 ? intsyTime.data() : nullptr;
        clip.intsyCurveValue = clip.intsyCurveNum > 0 ? intsyValue.data() : nullptr;
        clip.sharpCurveTime = clip.sharpCurveNum > 0 ? sharpTime.data() : nullptr;
        clip.sharpCurveValue = clip.sharpCurveNum > 0 ? sharpValue.data() : nullptr;
    }
};

namespace detail {

// Counts: mostly small valid values, sometimes negative ones (which the
// caller can pass; a positive count beyond what the arrays hold cannot be
// tested without handing the library that many entries).
inline int32_t Count(Reader &r, int32_t maxValid) {
    const uint8_t tag = r.U8();
    if (tag < 0xF8) return tag % (maxValid + 1);
    if (tag == 0xFF) {
        const int32_t raw = static_cast<int32_t>(r.U32());
        return raw < 0 ? raw : raw % (maxValid + 1);
    }
    static const int32_t negatives[] = {-1, -2, -9, -64, INT32_MIN, -65536, -17};
    return negatives[tag - 0xF8];
}

inline void FloatBlock(Reader &r, float *values, int32_t n, std::initializer_list<float> table) {
    const uint8_t mode = r.U8() % 5;
    switch (mode) {
        case 1: {
            const float v = r.Float(values[0], table);
            for (int32_t i = 0; i < n; ++i) values[i] = v;
            break;
        }
        case 2:
            for (int32_t i = 0; i < n; ++i) values[i] = r.Float(values[i], table);
            break;
        case 3: {
            const int32_t i = r.U8() % n;
            values[i] = r.Float(values[i], table);
            break;
        }
        case 4:  // reversed: turns a rising table into a falling one
            for (int32_t i = 0; i < n / 2; ++i) {
                const float t = values[i];
                values[i] = values[n - 1 - i];
                values[n - 1 - i] = t;
            }
            break;
        default:
            break;
    }
}

inline int32_t Saturate(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

inline void DecodeCurve(Reader &r, int32_t *times, int32_t *values, int32_t valueBase) {
    const int32_t n = r.U8() % (kCurveSlots + 1);
    // Slots past the given points: zero (which ends the curve) or one repeated value.
    int32_t fillTime = 0, fillValue = 0;
    if (r.U8() == 1) {
        fillTime = r.Int(0, {0, 1, -1, 40100, INT32_MAX, INT32_MIN}, -1000, 41000);
        fillValue = r.Int(0, {0, 100, -100, INT32_MAX, INT32_MIN}, -300, 300);
    }
    int32_t t = 0;
    for (int32_t k = 0; k < kCurveSlots; ++k) {
        if (k < n) {
            // Next point 20 ms on, or on, just before or just after the last one.
            const int32_t next = Saturate(static_cast<int64_t>(t) + 20);
            const int32_t before = Saturate(static_cast<int64_t>(t) - 1);
            const int32_t after = Saturate(static_cast<int64_t>(t) + 1);
            t = r.Int(k == 0 ? 0 : next,
                      {0, 1, -1, -1000, 1000, 40100, 40101, INT32_MAX, INT32_MIN, t, before, after},
                      -2000, 42000);
            times[k] = t;
            values[k] = r.Int(valueBase, {0, 100, -100, 50, 200, -200, 10000, INT32_MAX, INT32_MIN},
                              -400, 400);
        } else {
            times[k] = fillTime;
            values[k] = fillValue;
        }
    }
}

}  // namespace detail

// Decodes a whole call. Never fails: missing bytes read as 0.
inline void Decode(const uint8_t *data, size_t size, Call *call) {
    using detail::Count;
    Reader r(data, size);
    HapSlicePara &c = call->clip;

    c.fs = r.Int(24000,
                 {48000, 8000, 44100, 16000, 96000, 192000, 143000, 700000, 1000000, 4000000, 1, 2,
                  100, 1000, 23999, 24001, INT32_MAX, INT32_MAX - 1, 0, -1, -24000, INT32_MIN},
                 1, 200000);
    c.totalTime = r.Int(500,
                        {1, 2, 3, 10, 40, 41, 100, 1000, 1099, 1100, 1101, 2000, 10000, 24000, 40100,
                         0, 40101, -1, INT32_MAX, INT32_MIN},
                        1, 40100);
    c.eventNum = Count(r, kMaxEvents);
    c.intsyCurveNum = Count(r, kMaxCurves);
    c.sharpCurveNum = Count(r, kMaxCurves);

    const int32_t events = c.eventNum > 0 ? c.eventNum : 0;
    call->events.assign(static_cast<size_t>(events) * 9, 0);
    int32_t previousStart = 0;
    for (int32_t e = 0; e < events; ++e) {
        int32_t *w = &call->events[static_cast<size_t>(e) * 9];
        w[0] = r.Int(previousStart,
                     {0, 1, 5, 10, 40, 100, 1000, 40060, 40099, 40100, -1, -1000, 2147483, 2147484,
                      INT32_MAX, INT32_MIN},
                     0, 40100);
        previousStart = w[0];
        w[1] = r.Int(0, {1, 2, 10000, -1, 3, 1000000, INT32_MAX, INT32_MIN}, -2, 4);
        w[2] = r.Int(40, {0, 1, 3, 4, 6, 10, 20, 50, 100, 1000, 1100, 40100, -1, INT32_MAX, INT32_MIN},
                     0, 41000);
        w[3] = r.Int(100, {50, 0, -50, -100, 1, -1, 101, 200, -200, 10000, -10000, INT32_MAX, INT32_MIN},
                     -400, 400);
        w[4] = r.Int(50, {0, 100, -100, 1, -1, 101, 200, -200, 10000, -10000, INT32_MAX, INT32_MIN},
                     -400, 400);
        if (r.U8() != 0) {
            for (int s = 5; s < 9; ++s) w[s] = static_cast<int32_t>(r.U32());
        }
    }

    const size_t intsySlots = static_cast<size_t>(c.intsyCurveNum > 0 ? c.intsyCurveNum : 0) * kCurveSlots;
    const size_t sharpSlots = static_cast<size_t>(c.sharpCurveNum > 0 ? c.sharpCurveNum : 0) * kCurveSlots;
    call->intsyTime.assign(intsySlots, 0);
    call->intsyValue.assign(intsySlots, 0);
    call->sharpTime.assign(sharpSlots, 0);
    call->sharpValue.assign(sharpSlots, 0);
    for (size_t k = 0; k < intsySlots; k += kCurveSlots) {
        detail::DecodeCurve(r, &call->intsyTime[k], &call->intsyValue[k], 100);
    }
    for (size_t k = 0; k < sharpSlots; k += kCurveSlots) {
        detail::DecodeCurve(r, &call->sharpTime[k], &call->sharpValue[k], 0);
    }

    // Device profile.
    const uint8_t profileMode = r.U8();
    call->variant = profileMode % kBaseVariants;
    DevPara &d = *call->profile;
    memcpy(&d, &BaseProfile(call->variant), sizeof(DevPara));
    if (profileMode & 0x04) d.flags ^= 1;  // the other mode on the same tables
    if (profileMode & 0x08) {
        d.flags = r.U8();
        for (auto &b : d.flagsUnused) b = r.U8();
    }
    const std::initializer_list<int32_t> freqs = {1, 0, -1, 130, 300, 24000, 1000000, INT32_MAX,
                                                  INT32_MIN, 2};
    d.transFreqLo = r.Int(d.transFreqLo, freqs, 1, 2000);
    d.transFreqHi = r.Int(d.transFreqHi, freqs, 1, 2000);
    d.contFreqLo = r.Int(d.contFreqLo, freqs, 1, 2000);
    d.contFreqHi = r.Int(d.contFreqHi, freqs, 1, 2000);
    float *scalars = &d.transSharpHi;  // words 5 to 12
    for (int i = 0; i < 8; ++i) scalars[i] = r.Float(scalars[i], {0.1f, 10.0f, 100.0f, -2.0f, 3.0f, -50.0f});
    d.WaveNum = r.Int(d.WaveNum, {1, 2, 3, 5, 10, 11, 12, 0, -1, 13, 100, INT32_MAX, INT32_MIN}, 0, 12);
    detail::FloatBlock(r, &d.limitTable[0][0], QVX_WAVE_CLASSES * QVX_BANK_SIZE, {0.0f, 1e6f, -1.0f});
    detail::FloatBlock(r, d.contGainTable, QVX_BANK_SIZE, {0.0f, 1e6f, 100.0f, -1.0f});
    detail::FloatBlock(r, &d.awaveLen[0][0], QVX_WAVE_CLASSES * QVX_BANK_SIZE,
                       {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 100.0f, 959.0f, 960.0f, 961.0f, 999.0f,
                        1000.0f, 1001.0f, 0.4f, 0.5f, 959.5f, 960.5f, 999.5f, 1000.4f, -0.5f});
    detail::FloatBlock(r, d.awaveFreq, QVX_BANK_SIZE,
                       {130.0f, 300.0f, 1.0f, 0.01f, 24000.0f, 1e6f, 1e-30f, 150.0f});
    switch (r.U8() % 3) {
        case 1: {  // every stored sample scaled
            const float k = r.Float(1.0f, {0.0f, 10.0f, 1e3f, 1e6f, 1e20f, -1.0f});
            float *s = &d.awaveBank[0][0][0];
            for (int32_t i = 0; i < kBankSamples; ++i) s[i] *= k;
            break;
        }
        case 2: {  // one stored sample replaced
            const uint16_t i = static_cast<uint16_t>(r.U16() % kBankSamples);
            float *s = &d.awaveBank[0][0][0];
            s[i] = r.Float(s[i], {0.0f, 1e6f, 1e20f});
            break;
        }
        default:
            break;
    }
    // Arbitrary words, any bits.
    const int pokes = r.U8() % 9;
    for (int k = 0; k < pokes; ++k) {
        const int32_t word = r.U16() % kProfileWords;
        const uint32_t bits = r.U32();
        memcpy(reinterpret_cast<unsigned char *>(&d) + 4 * static_cast<size_t>(word), &bits, 4);
    }

    // Motor record, word by word.
    const LmpPara base = BaseMotor();
    const float *b = &base.mass;
    float *m = &call->motor.mass;
    for (int i = 0; i < 11; ++i) {
        m[i] = r.Float(b[i], {0.0f, -1.0f, 8.0f, 80.0f, 800.0f, 8e4f, 8e6f, 1e-3f, 10.0f, 1e4f});
    }

    call->Bind();
}

// ---------------------------------------------------------------------------
// Encoding for seeds: a description of a valid clip in caller units.

struct SeedEvent {
    int32_t start, type, duration, intensity, sharpness;
};
struct SeedCurve {
    std::vector<int32_t> times, values;  // at most 64 points
};
struct Seed {
    int32_t fs = 24000, totalTime = 500;
    std::vector<SeedEvent> events;
    std::vector<SeedCurve> intsy, sharp;
    int variant = 0;  // base profile
    int32_t waveNum = 0;  // 0: the base profile's
};

inline std::vector<uint8_t> Encode(const Seed &s) {
    Writer w;
    w.Int(s.fs);
    w.Int(s.totalTime);
    w.U8(static_cast<uint8_t>(s.events.size()));
    w.U8(static_cast<uint8_t>(s.intsy.size()));
    w.U8(static_cast<uint8_t>(s.sharp.size()));
    for (const SeedEvent &e : s.events) {
        w.Int(e.start);
        w.Int(e.type);
        w.Int(e.duration);
        w.Int(e.intensity);
        w.Int(e.sharpness);
        w.U8(0);  // spare words 0
    }
    for (const auto *set : {&s.intsy, &s.sharp}) {
        for (const SeedCurve &c : *set) {
            w.U8(static_cast<uint8_t>(c.times.size()));
            w.U8(0);  // zero-filled tail
            for (size_t k = 0; k < c.times.size(); ++k) {
                w.Int(c.times[k]);
                w.Int(c.values[k]);
            }
        }
    }
    w.U8(static_cast<uint8_t>(s.variant));
    for (int i = 0; i < 4 + 8; ++i) w.Base();  // frequency bounds, scalars
    if (s.waveNum) {
        w.Int(s.waveNum);
    } else {
        w.Base();
    }
    // Tables, bank, pokes and motor stay at their base values: the zero bytes
    // that would say so are left out, since a read past the end is 0.
    return w.bytes;
}

}  // namespace qvx_fuzz

#endif
