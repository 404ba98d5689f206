#include "android/device/vibrator_record.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace qvx_android {

namespace {

constexpr char kMagic[8] = {'Q', 'V', 'X', 'V', 'I', 'B', 'R', 'C'};
// Lists longer than any measurement makes (a map per sharpness percent).
constexpr uint32_t kMaxListEntries = 4096;

uint64_t fnv1a(const void *data, std::size_t size) {
    uint64_t h = 1469598103934665603ull;
    const auto *p = static_cast<const unsigned char *>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

std::string hex(uint64_t v) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

class Writer {
public:
    void bytes(const void *p, std::size_t n) {
        const auto *b = static_cast<const uint8_t *>(p);
        out.insert(out.end(), b, b + n);
    }
    template <class T>
    void word(T v) {  // fixed-width integers and floats, little-endian
        uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        bytes(b, sizeof(T));
    }
    std::vector<uint8_t> out;
};

class Reader {
public:
    Reader(const uint8_t *p, std::size_t n) : p_(p), n_(n) {}
    template <class T>
    T word() {
        T v{};
        if (n_ - at_ < sizeof(T)) {
            failed = true;
            return v;
        }
        std::memcpy(&v, p_ + at_, sizeof(T));
        at_ += sizeof(T);
        return v;
    }
    double real() {
        const double v = word<double>();
        if (!std::isfinite(v)) failed = true;
        return v;
    }
    float real32() {
        const float v = word<float>();
        if (!std::isfinite(v)) failed = true;
        return v;
    }
    uint32_t count() {
        const uint32_t c = word<uint32_t>();
        if (c > kMaxListEntries) failed = true;
        return failed ? 0 : c;
    }
    bool atEnd() const { return at_ == n_; }
    bool failed = false;

private:
    const uint8_t *p_;
    std::size_t n_;
    std::size_t at_ = 0;
};

void writeLaw(Writer &w, const MappingLaw &l) {
    for (double d : {l.freqLoHz, l.freqHiHz, l.sharpLo, l.sharpHi, l.gain, l.exponent}) w.word(d);
}

MappingLaw readLaw(Reader &r) {
    MappingLaw l;
    for (double *d : {&l.freqLoHz, &l.freqHiHz, &l.sharpLo, &l.sharpHi, &l.gain, &l.exponent})
        *d = r.real();
    return l;
}

}  // namespace

RecordKey recordKeyOf(const DevPara &profile, const LmpPara &motor, int32_t rate) {
    return {fnv1a(&profile, sizeof profile), fnv1a(&motor, sizeof motor), rate};
}

std::vector<uint8_t> saveVibratorRecord(const Vibrator &v, const RecordKey &key) {
    Writer w;
    w.bytes(kMagic, sizeof kMagic);
    w.word(kVibratorRecordVersion);
    w.word(key.profileDigest);
    w.word(key.motorDigest);
    w.word(key.rate);
    w.word(v.rate);
    w.word(v.capabilities);
    w.word(v.resonantFrequencyHz);
    w.word(v.qFactor);
    writeLaw(w, v.continuousLaw);
    writeLaw(w, v.transientLaw);
    for (double s : v.fullLevelShape) w.word(s);
    w.word(static_cast<uint32_t>(v.frequencyToOutputAccelerationMap.size()));
    for (const auto &e : v.frequencyToOutputAccelerationMap) {
        w.word(e.frequencyHz);
        w.word(e.maxOutputAccelerationGs);
    }
    w.word(v.strongestFrequencyHz);
    for (const SoundLevel &s : v.sounds) {
        w.word(s.sharpness), w.word(s.fullIntensity), w.word(s.floorShare);
        w.word(s.durationMs), w.word(s.frequencyHz), w.word(s.fullPeakG);
    }
    const Limits &l = v.limits;
    for (int32_t x : {l.compositionDelayMaxMs, l.compositionSizeMax, l.pwlePrimitiveDurationMaxMs,
                      l.pwleCompositionSizeMax, l.pwleV2PrimitiveDurationMinMs,
                      l.pwleV2PrimitiveDurationMaxMs, l.pwleV2CompositionSizeMax,
                      l.onTimeoutMaxMs})
        w.word(x);
    w.word(v.fullAttackMs);
    w.word(v.frequencyMinimumHz);
    w.word(v.frequencyResolutionHz);
    w.word(static_cast<uint32_t>(v.bandwidthAmplitudeMap.size()));
    for (float a : v.bandwidthAmplitudeMap) w.word(a);
    return std::move(w.out);
}

Outcome<Vibrator> loadVibratorRecord(const uint8_t *bytes, std::size_t size,
                                     const RecordKey &expected) {
    using R = Outcome<Vibrator>;
    auto broken = [](const std::string &why) {
        return R::refused(RefusalKind::illegalArgument, "record", why);
    };
    if (bytes == nullptr || size < sizeof kMagic || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) {
        return broken("not a vibrator record");
    }
    Reader r(bytes + sizeof kMagic, size - sizeof kMagic);
    const uint32_t version = r.word<uint32_t>();
    if (r.failed || version != kVibratorRecordVersion) {
        return broken("a record of version " + std::to_string(version) + ": this reader takes " +
                      std::to_string(kVibratorRecordVersion) + " only; make it again");
    }
    RecordKey key;
    key.profileDigest = r.word<uint64_t>();
    key.motorDigest = r.word<uint64_t>();
    key.rate = r.word<int32_t>();
    if (r.failed) return broken("cut short");
    const bool profileDiffers = key.profileDigest != expected.profileDigest;
    const bool motorDiffers = key.motorDigest != expected.motorDigest;
    if (profileDiffers || motorDiffers) {
        return R::refused(RefusalKind::illegalArgument,
                          profileDiffers && motorDiffers ? "profile and motor"
                                                         : (profileDiffers ? "profile" : "motor"),
                          "the record was made for profile " + hex(key.profileDigest) +
                              " and motor " + hex(key.motorDigest) + ", these are profile " +
                              hex(expected.profileDigest) + " and motor " +
                              hex(expected.motorDigest) + ": make it again for them");
    }
    if (key.rate != expected.rate) {
        return R::refused(RefusalKind::illegalArgument, "rate",
                          "the record was made for " + std::to_string(key.rate) + " Hz, not " +
                              std::to_string(expected.rate) + " Hz");
    }
    Vibrator v;
    v.rate = r.word<int32_t>();
    v.capabilities = r.word<int32_t>();
    v.resonantFrequencyHz = r.real32();
    v.qFactor = r.real32();
    v.continuousLaw = readLaw(r);
    v.transientLaw = readLaw(r);
    for (double &s : v.fullLevelShape) s = r.real();
    const uint32_t mapSize = r.count();
    for (uint32_t i = 0; i < mapSize && !r.failed; ++i) {
        FrequencyAccelerationMapEntry e;
        e.frequencyHz = r.real32();
        e.maxOutputAccelerationGs = r.real32();
        v.frequencyToOutputAccelerationMap.push_back(e);
    }
    v.strongestFrequencyHz = r.real();
    for (SoundLevel &s : v.sounds) {
        s.sharpness = r.real(), s.fullIntensity = r.real(), s.floorShare = r.real();
        s.durationMs = r.word<int32_t>(), s.frequencyHz = r.real(), s.fullPeakG = r.real();
    }
    Limits &l = v.limits;
    for (int32_t *x : {&l.compositionDelayMaxMs, &l.compositionSizeMax,
                       &l.pwlePrimitiveDurationMaxMs, &l.pwleCompositionSizeMax,
                       &l.pwleV2PrimitiveDurationMinMs, &l.pwleV2PrimitiveDurationMaxMs,
                       &l.pwleV2CompositionSizeMax, &l.onTimeoutMaxMs})
        *x = r.word<int32_t>();
    v.fullAttackMs = r.real();
    v.frequencyMinimumHz = r.real32();
    v.frequencyResolutionHz = r.real32();
    const uint32_t bandSize = r.count();
    for (uint32_t i = 0; i < bandSize && !r.failed; ++i) v.bandwidthAmplitudeMap.push_back(r.real32());
    if (r.failed) return broken("cut short, or holding a value that is not a finite number");
    if (!r.atEnd()) return broken("bytes after the record's end");
    bool rising = !v.frequencyToOutputAccelerationMap.empty();
    for (std::size_t i = 1; i < v.frequencyToOutputAccelerationMap.size(); ++i) {
        rising = rising && v.frequencyToOutputAccelerationMap[i].frequencyHz >
                               v.frequencyToOutputAccelerationMap[i - 1].frequencyHz;
    }
    bool counts = true;
    for (int32_t x : {l.compositionDelayMaxMs, l.compositionSizeMax, l.pwlePrimitiveDurationMaxMs,
                      l.pwleCompositionSizeMax, l.pwleV2PrimitiveDurationMinMs,
                      l.pwleV2PrimitiveDurationMaxMs, l.pwleV2CompositionSizeMax, l.onTimeoutMaxMs})
        counts = counts && x >= 0;
    for (const SoundLevel &s : v.sounds) counts = counts && s.durationMs >= 0;
    counts = counts && v.fullAttackMs >= 0 && v.fullAttackMs <= 1000;
    if (!rising || !counts || v.rate != expected.rate) {
        return broken("its frequency map, limits or rate are not ones a measurement makes");
    }
    return R::of(std::move(v));
}

}  // namespace qvx_android
