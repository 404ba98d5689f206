// Reading both vibration file formats with pugixml, as strictly as the
// platform's own parsers: every element and attribute is known, every
// number whole and in range, every mix of children allowed.
#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cctype>
#include <optional>
#include <utility>
#include <initializer_list>
#include <set>

#include "android/hal/vibrator_names.h"
#include "android/xml/vibration_document.h"

namespace qvx_android {

namespace {

// Thrown inside the reader only; readVibrationXml returns it as a value.
struct Refused {
    XmlProblem problem;
};

class Reader {
   public:
    // Lines are found by a search in the offsets of the file's line breaks,
    // taken once: a count from the start for every node made reading
    // quadratic in the file's length.
    explicit Reader(const std::string &text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') breaks_.push_back(static_cast<std::ptrdiff_t>(i));
        }
    }

    int lineOf(const pugi::xml_node &n) const { return lineAt(n.offset_debug()); }
    int lineAt(std::ptrdiff_t offset) const {
        if (offset < 0) return 0;
        return 1 + static_cast<int>(std::lower_bound(breaks_.begin(), breaks_.end(), offset) -
                                    breaks_.begin());
    }

    [[noreturn]] void fail(const pugi::xml_node &n, const std::string &field,
                           const std::string &message) const {
        throw Refused{{lineOf(n), field, message}};
    }

    // Only these attributes, and no text among the children.
    void allow(const pugi::xml_node &n, std::initializer_list<const char *> names) const {
        for (const pugi::xml_attribute &a : n.attributes()) {
            for (pugi::xml_attribute b = a.next_attribute(); b; b = b.next_attribute()) {
                if (std::strcmp(a.name(), b.name()) == 0) {
                    fail(n, std::string(n.name()) + "." + a.name(), "attribute given twice");
                }
            }
            if (std::none_of(names.begin(), names.end(),
                             [&](const char *k) { return std::strcmp(k, a.name()) == 0; })) {
                fail(n, std::string(n.name()) + "." + a.name(), "unknown attribute");
            }
        }
        for (const pugi::xml_node &c : n.children()) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                if (std::string(n.name()) == "vendor-effect") continue;
                fail(c, n.name(), "stray text '" + trimmed(c.value()) + "'");
            }
        }
    }

    // Also cuts the result to 40 characters, which keeps a quoted text short in messages. A string
    // of white space alone gives an empty one.
    static std::string trimmed(const std::string &s) {
        const auto b = s.find_first_not_of(" \t\r\n");
        if (b == std::string::npos) return "";
        const auto e = s.find_last_not_of(" \t\r\n");
        return s.substr(b, std::min<std::size_t>(e - b + 1, 40));
    }

    // Leaves out text nodes, so callers can count and index the children by position. Stray text
    // has to be refused separately, through allow.
    static std::vector<pugi::xml_node> elements(const pugi::xml_node &n) {
        std::vector<pugi::xml_node> out;
        for (const pugi::xml_node &c : n.children()) {
            if (c.type() == pugi::node_element) out.push_back(c);
        }
        return out;
    }

    std::string field(const pugi::xml_node &n, const char *attribute) const {
        return std::string(n.name()) + "." + attribute;
    }

    // A missing attribute reads as an empty string in pugixml and is refused here. end must reach
    // the terminator, so "12ms" and "1.5" fail, and errno catches values outside 64 bits, which
    // strtoll would otherwise clamp. Both bounds are allowed values.
    int64_t whole(const pugi::xml_node &n, const char *attribute, int64_t lo, int64_t hi) const {
        const char *s = n.attribute(attribute).value();
        // strtoll does not reset errno on success, so an older error has to be cleared first.
        errno = 0;
        char *end = nullptr;
        const long long v = std::strtoll(s, &end, 10);
        if (*s == '\0' || *end != '\0' || errno != 0 || v < lo || v > hi) {
            fail(n, field(n, attribute),
                 "'" + std::string(s) + "': expected a whole number from " + std::to_string(lo) +
                     " to " + std::to_string(hi));
        }
        return v;
    }

    // Like whole, but with fractions. aboveLo excludes lo itself, so a frequency of 0 is refused
    // where an intensity of 0 is allowed. strtod accepts "nan" and "inf"; isfinite is needed
    // because NaN would pass both range comparisons.
    double real(const pugi::xml_node &n, const char *attribute, double lo, double hi,
                bool aboveLo = false) const {
        const char *s = n.attribute(attribute).value();
        errno = 0;
        char *end = nullptr;
        const double v = std::strtod(s, &end);
        if (*s == '\0' || *end != '\0' || errno != 0 || !std::isfinite(v) || v < lo || v > hi ||
            (aboveLo && v == lo)) {
            char range[64];
            std::snprintf(range, sizeof range, "%s %g to %g", aboveLo ? "above" : "from", lo, hi);
            fail(n, field(n, attribute), "'" + std::string(s) + "': expected a number " + range);
        }
        return v;
    }

    // empty() asks whether the attribute exists, not whether its value is blank: scale="" counts
    // as present and then fails as a number.
    bool has(const pugi::xml_node &n, const char *attribute) const {
        return !n.attribute(attribute).empty();
    }

    void require(const pugi::xml_node &n, const char *attribute) const {
        if (!has(n, attribute)) fail(n, field(n, attribute), "required attribute missing");
    }

   private:
    std::vector<std::ptrdiff_t> breaks_;
};

constexpr int64_t kLongest = 1000000000;

// What makes text other than padded base64 (whitespace between groups
// allowed, as line-wrapped encoders write it); empty when it is base64.
std::string base64Problem(const std::string &text) {
    std::size_t count = 0, padding = 0;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (c == '=') {
            ++padding;
        } else if (!letter) {
            return std::string("'") + c + "' is not a base64 character";
        } else if (padding > 0) {
            return "characters after the '=' padding";
        }
        ++count;
    }
    if (padding > 2 || count % 4 != 0) return "its length is not a whole number of 4-character groups";
    if (count == padding) return "no data";
    return "";
}  // ms: far past any clip, keeps sums inside 64 bits

WaveformEntry waveformEntry(const Reader &r, const pugi::xml_node &n) {
    r.allow(n, {"durationMs", "amplitude"});
    r.require(n, "durationMs");
    r.require(n, "amplitude");
    WaveformEntry e;
    e.line = r.lineOf(n);
    e.durationMs = r.whole(n, "durationMs", 0, kLongest);
    // "default" is kept as -1, outside the 0 to 255 a number may take, so the two cannot be
    // confused.
    const std::string a = n.attribute("amplitude").value();
    e.amplitude = a == "default" ? -1 : static_cast<int32_t>(r.whole(n, "amplitude", 0, 255));
    return e;
}

// An entry of 0 ms is allowed, but not a waveform made of nothing else. The sum is in 64 bits, and
// with each entry at most kLongest it would take billions of entries to overflow it.
void requireWaveformLasts(const Reader &r, const pugi::xml_node &n,
                          const std::vector<WaveformEntry> &entries) {
    int64_t total = 0;
    for (const WaveformEntry &e : entries) total += e.durationMs;
    if (total <= 0) r.fail(n, n.name(), "the waveform's entries must last longer than 0 ms");
}

Effect predefinedNamed(const Reader &r, const pugi::xml_node &n) {
    static const std::pair<const char *, Effect> names[] = {
        {"tick", Effect::TICK},         {"click", Effect::CLICK},
        {"heavy_click", Effect::HEAVY_CLICK}, {"double_click", Effect::DOUBLE_CLICK},
        {"texture_tick", Effect::TEXTURE_TICK}, {"thud", Effect::THUD},
        {"pop", Effect::POP}};
    const std::string name = n.attribute("name").value();
    for (const auto &[k, e] : names) {
        if (name == k) return e;
    }
    for (int i = 1; i <= 15; ++i) {
        if (name == "ringtone_" + std::to_string(i)) {
            // Relies on the ringtones being numbered in a row: ringtone_3 gives 6 + 3 - 1 = 8,
            // which is RINGTONE_3.
            return static_cast<Effect>(static_cast<int>(Effect::RINGTONE_1) + i - 1);
        }
    }
    r.fail(n, "predefined-effect.name", "'" + name + "': no such predefined effect");
}

EffectPart predefined(const Reader &r, const pugi::xml_node &n) {
    r.allow(n, {"name"});
    r.require(n, "name");
    EffectPart p;
    p.kind = PartKind::predefined;
    p.line = r.lineOf(n);
    p.predefined = predefinedNamed(r, n);
    return p;
}

// Omitted attributes keep the record's defaults: full scale, no delay, and a delay counted as a
// pause.
PrimitiveEntry primitive(const Reader &r, const pugi::xml_node &n) {
    r.allow(n, {"name", "scale", "delayMs", "delayType"});
    r.require(n, "name");
    // "tick" stands for LIGHT_TICK here, while the predefined effect of that name is a constant of
    // its own. NOOP has no name in a file.
    static const std::pair<const char *, CompositePrimitive> names[] = {
        {"low_tick", CompositePrimitive::LOW_TICK},   {"tick", CompositePrimitive::LIGHT_TICK},
        {"click", CompositePrimitive::CLICK},         {"slow_rise", CompositePrimitive::SLOW_RISE},
        {"quick_rise", CompositePrimitive::QUICK_RISE}, {"quick_fall", CompositePrimitive::QUICK_FALL},
        {"spin", CompositePrimitive::SPIN},           {"thud", CompositePrimitive::THUD}};
    PrimitiveEntry e;
    e.line = r.lineOf(n);
    const std::string name = n.attribute("name").value();
    const auto found = std::find_if(std::begin(names), std::end(names),
                                    [&](const auto &k) { return name == k.first; });
    if (found == std::end(names)) {
        r.fail(n, "primitive-effect.name", "'" + name + "': no such primitive");
    }
    e.primitive = found->second;
    if (r.has(n, "scale")) e.scale = static_cast<float>(r.real(n, "scale", 0, 1));
    // The upper bound makes the cast to 32 bits lossless.
    if (r.has(n, "delayMs")) e.delayMs = static_cast<int32_t>(r.whole(n, "delayMs", 0, INT32_MAX));
    if (r.has(n, "delayType")) {
        const std::string t = n.attribute("delayType").value();
        if (t == "relative_start_offset") {
            e.fromPreviousStart = true;
        } else if (t != "pause") {
            r.fail(n, "primitive-effect.delayType",
                   "'" + t + "': expected pause or relative_start_offset");
        }
    }
    return e;
}

// Both envelope kinds of both formats; `v2` selects the version 2 names.
EffectPart envelope(const Reader &r, const pugi::xml_node &n, bool basic, bool v2) {
    // Picking the names first lets one body read four elements. A basic envelope of version 2, for
    // example, has initialSharpness, and controlPoint children with intensity, sharpness and
    // durationMillis.
    const char *initial = basic ? "initialSharpness" : (v2 ? "initialFrequency" : "initialFrequencyHz");
    const char *point = v2 ? "controlPoint" : "control-point";
    const char *duration = v2 ? "durationMillis" : "durationMs";
    const char *first = basic ? "intensity" : "amplitude";
    const char *second = basic ? "sharpness" : "frequencyHz";
    r.allow(n, {initial});
    EffectPart p;
    p.kind = PartKind::envelope;
    p.line = r.lineOf(n);
    p.envelope.basic = basic;
    // Left unset when absent; on playing, the start then takes the first control point's value.
    if (r.has(n, initial)) {
        p.envelope.initial = basic ? r.real(n, initial, 0, 1) : r.real(n, initial, 0, 1e6, true);
    }
    for (const pugi::xml_node &c : Reader::elements(n)) {
        if (std::string(c.name()) != point) {
            r.fail(c, n.name(), std::string("unexpected <") + c.name() + ">, expected <" + point + ">");
        }
        r.allow(c, {first, second, duration});
        for (const char *a : {first, second, duration}) r.require(c, a);
        ControlPoint cp;
        cp.line = r.lineOf(c);
        cp.first = r.real(c, first, 0, 1);
        cp.second = basic ? r.real(c, second, 0, 1) : r.real(c, second, 0, 1e6, true);
        // At least 1 ms, so the times of the points strictly rise.
        cp.durationMs = r.whole(c, duration, 1, kLongest);
        p.envelope.points.push_back(cp);
    }
    if (p.envelope.points.empty()) r.fail(n, n.name(), std::string("needs a <") + point + ">");
    // The emptiness check has to come first, as back() on an empty list is undefined. A waveform
    // envelope may end at any amplitude from 0 to 1.
    if (basic && p.envelope.points.back().first != 0.0) {
        r.fail(n, n.name(), "the last control point must have intensity 0");
    }
    return p;
}

// What a vibration-effect, a preamble or a repeating element holds.
EffectPart partOf(const Reader &r, const pugi::xml_node &parent, bool inRepeating) {
    const std::vector<pugi::xml_node> kids = Reader::elements(parent);
    if (kids.empty()) r.fail(parent, parent.name(), "holds no effect");
    const std::string first = kids[0].name();
    auto only = [&](const char *what) {
        if (kids.size() > 1) {
            r.fail(kids[1], parent.name(), std::string("<") + kids[1].name() + "> after <" + what +
                                               ">: it holds exactly one effect");
        }
    };
    if (first == "primitive-effect") {
        EffectPart p;
        p.kind = PartKind::primitives;
        p.line = r.lineOf(kids[0]);
        for (const pugi::xml_node &k : kids) {
            if (std::string(k.name()) != "primitive-effect") {
                r.fail(k, parent.name(), std::string("<") + k.name() +
                                             "> among primitive effects: a composition takes "
                                             "primitives only");
            }
            p.primitives.push_back(primitive(r, k));
        }
        return p;
    }
    if (first == "waveform-entry" && inRepeating) {
        EffectPart p;
        p.kind = PartKind::waveform;
        p.line = r.lineOf(kids[0]);
        for (const pugi::xml_node &k : kids) {
            if (std::string(k.name()) != "waveform-entry") {
                r.fail(k, parent.name(), std::string("<") + k.name() + "> among waveform entries");
            }
            p.waveform.push_back(waveformEntry(r, k));
        }
        requireWaveformLasts(r, parent, p.waveform);
        return p;
    }
    only(first.c_str());
    const pugi::xml_node &k = kids[0];
    if (first == "predefined-effect") return predefined(r, k);
    if (first == "waveform-envelope-effect") return envelope(r, k, false, false);
    if (first == "basic-envelope-effect") return envelope(r, k, true, false);
    if (first == "waveform-effect" && !inRepeating) {
        r.allow(k, {});
        EffectPart p;
        p.kind = PartKind::waveform;
        p.line = r.lineOf(k);
        const std::vector<pugi::xml_node> entries = Reader::elements(k);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string name = entries[i].name();
            if (name == "waveform-entry") {
                p.waveform.push_back(waveformEntry(r, entries[i]));
            } else if (name == "repeating" && i + 1 == entries.size()) {
                r.allow(entries[i], {});
                p.repeatFrom = p.waveform.size();
                for (const pugi::xml_node &e : Reader::elements(entries[i])) {
                    if (std::string(e.name()) != "waveform-entry") {
                        r.fail(e, "repeating", std::string("unexpected <") + e.name() + ">");
                    }
                    p.waveform.push_back(waveformEntry(r, e));
                }
                if (p.waveform.size() == *p.repeatFrom) {
                    r.fail(entries[i], "repeating", "needs a waveform-entry");
                }
            } else {
                r.fail(entries[i], "waveform-effect",
                       "unexpected <" + name + ">" +
                           (name == "repeating" ? ": <repeating> comes last" : ""));
            }
        }
        requireWaveformLasts(r, k, p.waveform);
        return p;
    }
    if (first == "vendor-effect" && !inRepeating) {
        r.allow(k, {});
        EffectPart p;
        p.kind = PartKind::vendor;
        p.line = r.lineOf(k);
        p.vendorData = Reader::trimmed(k.text().get());
        if (p.vendorData.empty()) r.fail(k, "vendor-effect", "holds no vendor data");
        p.vendorData = k.text().get();
        const std::string bad = base64Problem(p.vendorData);
        if (!bad.empty()) r.fail(k, "vendor-effect", "vendor data is not base64: " + bad);
        return p;
    }
    r.fail(k, parent.name(), "unexpected <" + first + ">");
}

// A repeating-effect is an optional preamble followed by exactly one repeating, in that order, and
// i walks over them. Anything else is read as a plain effect held by the element itself.
VibrationEffect vibrationEffect(const Reader &r, const pugi::xml_node &n) {
    r.allow(n, {});
    VibrationEffect e;
    e.line = r.lineOf(n);
    const std::vector<pugi::xml_node> kids = Reader::elements(n);
    if (!kids.empty() && std::string(kids[0].name()) == "repeating-effect") {
        if (kids.size() > 1) r.fail(kids[1], "vibration-effect", "holds exactly one effect");
        const pugi::xml_node &rep = kids[0];
        r.allow(rep, {});
        const std::vector<pugi::xml_node> parts = Reader::elements(rep);
        std::size_t i = 0;
        if (i < parts.size() && std::string(parts[i].name()) == "preamble") {
            r.allow(parts[i], {});
            e.preamble = partOf(r, parts[i], true);
            ++i;
        }
        if (i >= parts.size() || std::string(parts[i].name()) != "repeating") {
            // The line reported is that of the child found in repeating's place, or of
            // repeating-effect itself when there is none.
            r.fail(i < parts.size() ? parts[i] : rep, "repeating-effect", "needs a <repeating>");
        }
        r.allow(parts[i], {});
        e.part = partOf(r, parts[i], true);
        if (i + 1 < parts.size()) r.fail(parts[i + 1], "repeating-effect", "holds nothing after <repeating>");
        e.repeating = true;
        return e;
    }
    e.part = partOf(r, n, false);
    return e;
}

// Turns an event's single child into the same EffectPart the other format uses, so playing needs
// no separate case for version 2: a preset becomes a composition of one primitive.
EffectPart v2Content(const Reader &r, const pugi::xml_node &event) {
    const std::vector<pugi::xml_node> kids = Reader::elements(event);
    if (kids.size() != 1) {
        r.fail(kids.size() > 1 ? kids[1] : event, "event",
               "holds exactly one of preset, basicEnvelope, advancedEnvelope");
    }
    const pugi::xml_node &k = kids[0];
    const std::string name = k.name();
    if (name == "preset") {
        r.allow(k, {"presetEnum", "scale"});
        r.require(k, "presetEnum");
        EffectPart p;
        p.kind = PartKind::primitives;
        p.line = r.lineOf(k);
        PrimitiveEntry e;
        e.line = p.line;
        const std::string preset = k.attribute("presetEnum").value();
        // The table of primitive names has LIGHT_TICK but no TICK, so that preset is mapped before
        // the lookup.
        const std::optional<CompositePrimitive> named =
            primitiveNamed(preset == "tick" || preset == "TICK" ? "LIGHT_TICK" : preset);
        // Names such as THUD are in the table but are not presets.
        if (!named || (*named != CompositePrimitive::CLICK && *named != CompositePrimitive::LIGHT_TICK &&
                       *named != CompositePrimitive::LOW_TICK)) {
            r.fail(k, "preset.presetEnum", "'" + preset + "': expected CLICK, TICK or LOW_TICK");
        }
        e.primitive = *named;
        if (r.has(k, "scale")) e.scale = static_cast<float>(r.real(k, "scale", 0, 1));
        p.primitives.push_back(e);
        return p;
    }
    if (name == "basicEnvelope") return envelope(r, k, true, true);
    if (name == "advancedEnvelope") return envelope(r, k, false, true);
    r.fail(k, "event", "unexpected <" + name + ">");
}

VibrationDocument hapticPattern(const Reader &r, const pugi::xml_node &root) {
    r.allow(root, {"version"});
    r.require(root, "version");
    // Compared as text, so "2" is refused.
    if (std::string(root.attribute("version").value()) != "2.0") {
        r.fail(root, "hapticPattern.version",
               std::string("'") + root.attribute("version").value() + "': expected 2.0");
    }
    const std::vector<pugi::xml_node> kids = Reader::elements(root);
    if (kids.size() != 1 || std::string(kids[0].name()) != "hapticEffect") {
        r.fail(kids.size() > 1 ? kids[1] : root, "hapticPattern", "holds one <hapticEffect>");
    }
    const pugi::xml_node &effect = kids[0];
    r.allow(effect, {"repetitions", "durationMillis"});
    VibrationDocument d;
    d.format = VibrationFormat::hapticPatternV2;
    if (r.has(effect, "repetitions")) {
        const std::string rep = effect.attribute("repetitions").value();
        if (rep != "1" && rep != "-1") {
            r.fail(effect, "hapticEffect.repetitions", "'" + rep + "': expected 1 or -1");
        }
        d.repetitions = rep == "1" ? 1 : -1;
    }
    // Left unset when absent, so playing can tell a missing length from a given one.
    if (r.has(effect, "durationMillis")) {
        d.durationMillis = r.whole(effect, "durationMillis", 1, kLongest);
    }
    for (const pugi::xml_node &ev : Reader::elements(effect)) {
        if (std::string(ev.name()) != "event") {
            r.fail(ev, "hapticEffect", std::string("unexpected <") + ev.name() + ">");
        }
        r.allow(ev, {"startTimeMillis"});
        r.require(ev, "startTimeMillis");
        HapticEvent h;
        h.line = r.lineOf(ev);
        h.startTimeMillis = r.whole(ev, "startTimeMillis", 0, kLongest);
        // Equal start times are refused too. Whether an event overlaps the one before depends on
        // how long that one plays on the device, so that is checked when the document is played.
        if (!d.events.empty() && h.startTimeMillis <= d.events.back().startTimeMillis) {
            r.fail(ev, "event.startTimeMillis",
                   std::to_string(h.startTimeMillis) + ": events start in strictly rising order");
        }
        h.part = v2Content(r, ev);
        d.events.push_back(h);
    }
    if (d.events.empty()) r.fail(effect, "hapticEffect", "needs an <event>");
    return d;
}

}  // namespace

namespace {

// Bounds on what a vibration file may hold: far past any the platform
// plays (a composition takes 32 primitives, an envelope 16 points), small
// enough that a file is read in milliseconds.
constexpr std::size_t kMaxFileBytes = 16u << 20;
constexpr std::size_t kMaxElements = 100000;

// The first reference to an entity other than XML's five and character
// references, outside comments and CDATA: the format declares none, and
// the reader expands none (the reason not to: expansion bombs, files read
// from elsewhere).
std::optional<std::pair<std::size_t, std::string>> declaredEntity(const std::string &text) {
    static const char *const predefined[] = {"amp", "lt", "gt", "quot", "apos"};
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 4, "<!--") == 0) {
            const std::size_t end = text.find("-->", i + 4);
            i = end == std::string::npos ? text.size() : end + 3;
            continue;
        }
        if (text.compare(i, 9, "<![CDATA[") == 0) {
            const std::size_t end = text.find("]]>", i + 9);
            i = end == std::string::npos ? text.size() : end + 3;
            continue;
        }
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '#') {
            std::size_t e = i + 1;
            while (e < text.size() && e - i < 64 &&
                   (std::isalnum(static_cast<unsigned char>(text[e])) || text[e] == '_' ||
                    text[e] == '-' || text[e] == '.' || text[e] == ':')) {
                ++e;
            }
            const std::string name = text.substr(i + 1, e - i - 1);
            if (std::none_of(std::begin(predefined), std::end(predefined),
                             [&](const char *p) { return name == p; })) {
                return std::pair{i, name};
            }
        }
        ++i;
    }
    return std::nullopt;
}

std::size_t elementCount(const pugi::xml_document &doc, std::size_t stopAt) {
    std::size_t count = 0;
    for (pugi::xml_node n = doc.first_child(); n && count < stopAt;) {
        if (n.type() == pugi::node_element) ++count;
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling()) n = n.parent();
        if (n) n = n.next_sibling();
    }
    return count;
}

}  // namespace

// A plain search without parsing: the name may stand anywhere in the text, for example after a
// declaration or comments, and a match does not mean the document is valid.
bool looksLikeVibrationXml(const std::string &text) {
    for (const char *root : {"<vibration-effect", "<vibration-select", "<hapticPattern"}) {
        if (text.find(root) != std::string::npos) return true;
    }
    return false;
}

XmlReading readVibrationXml(const std::string &text) {
    XmlReading out;
    if (text.size() > kMaxFileBytes) {
        out.problem = {0, "document",
                       std::to_string(text.size()) + " bytes: a vibration file holds at most " +
                           std::to_string(kMaxFileBytes)};
        return out;
    }
    Reader r(text);
    if (const auto entity = declaredEntity(text)) {
        out.problem = {r.lineAt(static_cast<std::ptrdiff_t>(entity->first)), "XML",
                       "entity '&" + entity->second + ";': the format declares no entities"};
        return out;
    }
    pugi::xml_document doc;
    // As a fragment, so that text after the root element is kept to be
    // refused rather than dropped; with the DTD kept, to refuse it too.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(),
                        pugi::parse_default | pugi::parse_fragment | pugi::parse_doctype,
                        pugi::encoding_utf8);
    if (!parsed) {
        out.problem = {r.lineAt(parsed.offset), "XML", parsed.description()};
        return out;
    }
    if (elementCount(doc, kMaxElements + 1) > kMaxElements) {
        out.problem = {0, "document", "more than " + std::to_string(kMaxElements) +
                                          " elements: past any vibration a device plays"};
        return out;
    }
    try {
        for (const pugi::xml_node &c : doc.children()) {
            if (c.type() == pugi::node_doctype) r.fail(c, "DOCTYPE", "the format has no DTD");
        }
        const std::vector<pugi::xml_node> roots = Reader::elements(doc);
        for (const pugi::xml_node &c : doc.children()) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                // The line of the text itself, not of the break before it.
                const std::string value = c.value();
                const std::size_t lead = std::min(value.find_first_not_of(" \t\r\n"), value.size());
                throw Refused{{r.lineAt(c.offset_debug() + static_cast<std::ptrdiff_t>(lead)),
                               "document", "stray text '" + Reader::trimmed(value) + "'"}};
            }
        }
        if (roots.size() != 1) {
            throw Refused{{roots.empty() ? 1 : r.lineOf(roots[1]), "document",
                           roots.empty() ? "no root element" : "more than one root element"}};
        }
        const pugi::xml_node &root = roots[0];
        const std::string name = root.name();
        VibrationDocument d;
        if (name == "vibration-effect") {
            d.effects.push_back(vibrationEffect(r, root));
        } else if (name == "vibration-select") {
            r.allow(root, {});
            d.line = r.lineOf(root);
            d.format = VibrationFormat::vibrationSelect;
            for (const pugi::xml_node &e : Reader::elements(root)) {
                if (std::string(e.name()) != "vibration-effect") {
                    r.fail(e, "vibration-select", std::string("unexpected <") + e.name() + ">");
                }
                d.effects.push_back(vibrationEffect(r, e));
            }
        } else if (name == "hapticPattern") {
            d = hapticPattern(r, root);
        } else {
            r.fail(root, "document",
                   "<" + name + ">: expected <vibration-effect>, <vibration-select> or "
                   "<hapticPattern>");
        }
        out.document = std::move(d);
    } catch (const Refused &e) {
        out.problem = e.problem;
    }
    return out;
}

}  // namespace qvx_android
