#include "toolkit/device/profile_io.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "toolkit/clip/input_error.h"

namespace qvx_toolkit {

// A profile and a motor given the wrong way round are named as such, not
// as a record missing every field of the other.
static const char *const kMotorNotProfile =
    "a motor record, not a device profile (were the profile and the motor given the wrong way "
    "round?)";
static const char *const kProfileNotMotor =
    "a device profile, not a motor record (were the profile and the motor given the wrong way "
    "round?)";

ProfilePtr makeZeroProfile() {
    // new alone would leave the fields unset. The JSON reader relies on the zeros for whatever a
    // file may leave out.
    ProfilePtr p(new DevPara);
    std::memset(p.get(), 0, sizeof(DevPara));
    return p;
}

// Both records are sequences of 32-bit words (the flags word included, as
// four bytes in address order), so one word codec serves both.
static void wordsToLittleEndian(const void *record, std::size_t bytes,
                                std::vector<unsigned char> &out) {
    out.resize(bytes);
    const auto *src = static_cast<const unsigned char *>(record);
    // bytes must be a multiple of 4, or the last copy would run past the end of the record.
    for (std::size_t w = 0; w < bytes; w += 4) {
        uint32_t word;
        std::memcpy(&word, src + w, 4);
        // Shifting takes the lowest byte first on any machine: 0x11223344 is written as 44 33 22
        // 11.
        for (int b = 0; b < 4; ++b) out[w + b] = static_cast<unsigned char>(word >> (8 * b));
    }
}

// The caller checks the size of bytes first, as that size alone decides how much is written to
// record.
static void wordsFromLittleEndian(const std::string &bytes, void *record) {
    auto *dst = static_cast<unsigned char *>(record);
    for (std::size_t w = 0; w < bytes.size(); w += 4) {
        uint32_t word = 0;
        // The inner cast matters where char is signed: 0xF0 would otherwise widen to 0xFFFFFFF0
        // and set the higher bytes of the word too.
        for (int b = 0; b < 4; ++b)
            word |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[w + b])) << (8 * b);
        std::memcpy(dst + w, &word, 4);
    }
}

std::vector<unsigned char> profileToBytes(const DevPara &p) {
    std::vector<unsigned char> out;
    wordsToLittleEndian(&p, sizeof p, out);
    // The flags word holds bytes, not a number: keep them in address order.
    std::memcpy(out.data() + offsetof(DevPara, flags), &p.flags, 4);
    return out;
}

ProfilePtr profileFromBytes(const std::string &bytes, const std::string &path) {
    if (bytes.size() == kMotorBytes) throw InputError(path + ": " + kMotorNotProfile);
    if (bytes.size() != kProfileBytes) {
        throw InputError(path + ": " + std::to_string(bytes.size()) +
                         " bytes; a device profile is " + std::to_string(kProfileBytes) +
                         " bytes (44124 little-endian words)");
    }
    ProfilePtr p = makeZeroProfile();
    wordsFromLittleEndian(bytes, p.get());
    std::memcpy(&p->flags, bytes.data() + offsetof(DevPara, flags), 4);
    return p;
}

std::vector<unsigned char> motorToBytes(const LmpPara &m) {
    std::vector<unsigned char> out;
    wordsToLittleEndian(&m, sizeof m, out);
    return out;
}

LmpPara motorFromBytes(const std::string &bytes, const std::string &path) {
    if (bytes.size() == kProfileBytes) throw InputError(path + ": " + kProfileNotMotor);
    if (bytes.size() != kMotorBytes) {
        throw InputError(path + ": " + std::to_string(bytes.size()) + " bytes; a motor record is " +
                         std::to_string(kMotorBytes) + " bytes (11 little-endian floats)");
    }
    LmpPara m;
    wordsFromLittleEndian(bytes, &m);
    return m;
}

// ---- JSON ----

namespace {

json floats(const float *v, std::size_t n) {
    json a = json::array();
    for (std::size_t i = 0; i < n; ++i) a.push_back(floatToJson(v[i]));
    return a;
}

void readFloats(const json &v, const std::string &where, float *out, std::size_t n) {
    requireArray(v, where);
    // Short arrays are refused as well as long ones: a table is not padded with zeros the way a
    // wave in awaveBank is.
    if (v.size() != n) {
        throw InputError(where + ": " + std::to_string(v.size()) + " entries; it holds exactly " +
                         std::to_string(n));
    }
    for (std::size_t i = 0; i < n; ++i) out[i] = requireFloat(v[i], childPath(where, i));
}

// The names follow the order of the floats in LmpPara, because motorToJson and motorFromJson step
// through the record by this index. Entries 5 and 9 are the place holders.
const char *const kMotorFields[] = {"mass", "F0",   "dampF", "Re",      "X_limit", "unused5",
                                    "Bl",   "blX0", "blK",   "unused9", "Umax"};

}  // namespace

json profileToJson(const DevPara &p) {
    json d = json::object();
    d["transFreqLo"] = p.transFreqLo;
    d["transFreqHi"] = p.transFreqHi;
    d["contFreqLo"] = p.contFreqLo;
    d["contFreqHi"] = p.contFreqHi;
    d["bankMode"] = (p.flags & 1) != 0;
    // The flag byte is split so that bit 0 has a name of its own: a byte of 5 is written as
    // bankMode true and flagsOtherBits 4. profileFromJson joins the two again.
    d["flagsOtherBits"] = p.flags & 0xFE;
    d["flagsUnused"] = {p.flagsUnused[0], p.flagsUnused[1], p.flagsUnused[2]};
    d["transSharpHi"] = floatToJson(p.transSharpHi);
    d["transSharpLo"] = floatToJson(p.transSharpLo);
    d["contSharpHi"] = floatToJson(p.contSharpHi);
    d["contSharpLo"] = floatToJson(p.contSharpLo);
    d["transIntsyGain"] = floatToJson(p.transIntsyGain);
    d["transIntsyExp"] = floatToJson(p.transIntsyExp);
    d["contIntsyGain"] = floatToJson(p.contIntsyGain);
    d["contIntsyExp"] = floatToJson(p.contIntsyExp);
    d["WaveNum"] = p.WaveNum;
    json limit = json::array(), len = json::array(), bank = json::array();
    for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
        limit.push_back(floats(p.limitTable[c], QVX_BANK_SIZE));
        len.push_back(floats(p.awaveLen[c], QVX_BANK_SIZE));
        json row = json::array();
        for (int i = 0; i < QVX_BANK_SIZE; ++i) {
            // Trailing zeros are left out: the reader fills them back in.
            const float *w = p.awaveBank[c][i];
            // A negative zero equals 0 but has its sign bit set, so it ends the trimming; dropped,
            // it would come back as plain 0. Samples 0.5, 0, 0 are written as [0.5], and a wave of
            // zeros as [].
            std::size_t n = QVX_BANK_WAVE_LEN;
            while (n > 0 && w[n - 1] == 0.0f && !std::signbit(w[n - 1])) --n;
            row.push_back(floats(w, n));
        }
        bank.push_back(row);
    }
    d["limitTable"] = limit;
    d["contGainTable"] = floats(p.contGainTable, QVX_BANK_SIZE);
    d["awaveFreq"] = floats(p.awaveFreq, QVX_BANK_SIZE);
    d["awaveLen"] = len;
    d["awaveBank"] = bank;
    return d;
}

ProfilePtr profileFromJson(const json &doc, const std::string &path) {
    const std::string where = path + ": ";
    requireObject(doc, path);
    if (!doc.contains("transFreqLo") && doc.contains(kMotorFields[0]))
        throw InputError(where + kMotorNotProfile);
    ProfilePtr p = makeZeroProfile();
    auto member = [&](const char *key) -> const json & { return requireMember(doc, key, where); };
    auto field = [&](const char *key) { return where + key; };
    constexpr int64_t kI32Min = INT32_MIN, kI32Max = INT32_MAX;
    p->transFreqLo = requireInteger(member("transFreqLo"), field("transFreqLo"), kI32Min, kI32Max);
    p->transFreqHi = requireInteger(member("transFreqHi"), field("transFreqHi"), kI32Min, kI32Max);
    p->contFreqLo = requireInteger(member("contFreqLo"), field("contFreqLo"), kI32Min, kI32Max);
    p->contFreqHi = requireInteger(member("contFreqHi"), field("contFreqHi"), kI32Min, kI32Max);
    uint8_t flags = requireBool(member("bankMode"), field("bankMode")) ? 1 : 0;
    if (auto it = doc.find("flagsOtherBits"); it != doc.end()) {
        int32_t other = requireInteger(*it, field("flagsOtherBits"), 0, 255);
        if (other & 1)
            throw InputError(field("flagsOtherBits") +
                             ": bit 0 is bankMode; give it there (valid: even values 0 to 254)");
        flags = static_cast<uint8_t>(flags | other);
    }
    p->flags = flags;
    if (auto it = doc.find("flagsUnused"); it != doc.end()) {
        requireArray(*it, field("flagsUnused"));
        if (it->size() != 3)
            throw InputError(field("flagsUnused") + ": " + std::to_string(it->size()) +
                             " entries; it holds exactly 3");
        for (int b = 0; b < 3; ++b) {
            p->flagsUnused[b] = static_cast<uint8_t>(
                requireInteger((*it)[b], childPath(field("flagsUnused"), b), 0, 255));
        }
    }
    p->transSharpHi = requireFloat(member("transSharpHi"), field("transSharpHi"));
    p->transSharpLo = requireFloat(member("transSharpLo"), field("transSharpLo"));
    p->contSharpHi = requireFloat(member("contSharpHi"), field("contSharpHi"));
    p->contSharpLo = requireFloat(member("contSharpLo"), field("contSharpLo"));
    p->transIntsyGain = requireFloat(member("transIntsyGain"), field("transIntsyGain"));
    p->transIntsyExp = requireFloat(member("transIntsyExp"), field("transIntsyExp"));
    p->contIntsyGain = requireFloat(member("contIntsyGain"), field("contIntsyGain"));
    p->contIntsyExp = requireFloat(member("contIntsyExp"), field("contIntsyExp"));
    p->WaveNum = requireInteger(member("WaveNum"), field("WaveNum"), kI32Min, kI32Max);

    auto rows = [&](const char *key, std::size_t expect) -> const json & {
        const json &v = requireArray(member(key), field(key));
        if (v.size() != expect) {
            throw InputError(field(key) + ": " + std::to_string(v.size()) +
                             " rows; it holds exactly " + std::to_string(expect));
        }
        return v;
    };
    const json &limit = rows("limitTable", QVX_WAVE_CLASSES);
    const json &len = rows("awaveLen", QVX_WAVE_CLASSES);
    const json &bank = rows("awaveBank", QVX_WAVE_CLASSES);
    for (int c = 0; c < QVX_WAVE_CLASSES; ++c) {
        readFloats(limit[c], childPath(field("limitTable"), c), p->limitTable[c], QVX_BANK_SIZE);
        readFloats(len[c], childPath(field("awaveLen"), c), p->awaveLen[c], QVX_BANK_SIZE);
        const std::string rpath = childPath(field("awaveBank"), c);
        const json &row = requireArray(bank[c], rpath);
        if (row.size() != QVX_BANK_SIZE) {
            throw InputError(rpath + ": " + std::to_string(row.size()) +
                             " waves; a row holds exactly 11");
        }
        for (int i = 0; i < QVX_BANK_SIZE; ++i) {
            const std::string wpath = childPath(rpath, i);
            const json &w = requireArray(row[i], wpath);
            if (w.size() > QVX_BANK_WAVE_LEN) {
                throw InputError(wpath + ": " + std::to_string(w.size()) +
                                 " samples; valid range 0 to 1000");
            }
            for (std::size_t n = 0; n < w.size(); ++n)
                p->awaveBank[c][i][n] = requireFloat(w[n], childPath(wpath, n));
        }
    }
    readFloats(member("contGainTable"), field("contGainTable"), p->contGainTable, QVX_BANK_SIZE);
    readFloats(member("awaveFreq"), field("awaveFreq"), p->awaveFreq, QVX_BANK_SIZE);
    return p;
}

json motorToJson(const LmpPara &m) {
    // Reads the record as 11 floats in a row from mass on, matched by index with kMotorFields.
    const float *v = &m.mass;
    json d = json::object();
    for (int i = 0; i < 11; ++i) d[kMotorFields[i]] = floatToJson(v[i]);
    return d;
}

LmpPara motorFromJson(const json &doc, const std::string &path) {
    const std::string where = path + ": ";
    requireObject(doc, path);
    if (!doc.contains(kMotorFields[0]) && doc.contains("transFreqLo"))
        throw InputError(where + kProfileNotMotor);
    LmpPara m{};
    float *v = &m.mass;
    for (int i = 0; i < 11; ++i) {
        const char *key = kMotorFields[i];
        auto it = doc.find(key);
        if (it == doc.end()) {
            if (i == 5 || i == 9) continue;  // place holders may be left out
            throw InputError(where + key + ": missing");
        }
        v[i] = requireFloat(*it, where + key);
    }
    return m;
}

static bool looksLikeJson(const std::string &bytes) {
    // The first character that is not JSON white space decides. Empty or blank input does not
    // count as JSON, and the loaders then refuse it for its size.
    for (char c : bytes) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        return c == '{';
    }
    return false;
}

ProfilePtr loadProfile(const std::string &path) {
    const std::string bytes = readFileBytes(path);
    // The size is asked first because a binary record may begin with the byte of a {. Whatever
    // fits neither form goes to profileFromBytes, whose error gives the actual and the expected
    // size.
    if (bytes.size() != kProfileBytes && looksLikeJson(bytes))
        return profileFromJson(parseJsonText(bytes, path), path);
    return profileFromBytes(bytes, path);
}

LmpPara loadMotor(const std::string &path) {
    const std::string bytes = readFileBytes(path);
    // The same choice as in loadProfile, made with the motor record's size.
    if (bytes.size() != kMotorBytes && looksLikeJson(bytes))
        return motorFromJson(parseJsonText(bytes, path), path);
    return motorFromBytes(bytes, path);
}

}  // namespace qvx_toolkit
