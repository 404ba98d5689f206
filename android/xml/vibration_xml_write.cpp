// Writing a document back in its own format, with pugixml so that every
// name and value is escaped as XML wants.
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "android/hal/vibrator_names.h"
#include "android/xml/vibration_document.h"
#include "common/number_text.h"

namespace qvx_android {

namespace {

using qvx_common::number;

// The shortest text that reads back as the same float.
std::string number(float v) {
    char text[32];
    // Each pass prints one more digit and reads the text back. 0.1f stops at six digits as "0.1",
    // while 16777216 comes back changed at six and seven digits and stops at eight. Nine digits
    // are enough for any finite float, so the text left after the last pass is good too.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(text, nullptr) == v) break;
    }
    return text;
}

std::string lower(std::string s) {
    // The cast through unsigned char matters because tolower is undefined for negative values
    // other than EOF, which a plain char may hold.
    for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string primitiveXmlName(CompositePrimitive p) {
    return p == CompositePrimitive::LIGHT_TICK ? "tick" : lower(primitiveName(p));
}

void waveformEntry(pugi::xml_node parent, const WaveformEntry &e) {
    pugi::xml_node n = parent.append_child("waveform-entry");
    n.append_attribute("durationMs") = std::to_string(e.durationMs).c_str();
    // A negative amplitude stands for "default"; 0 is a real amplitude and is written as "0". The
    // temporary string lives until the end of the statement, by which time pugixml has copied it.
    n.append_attribute("amplitude") =
        e.amplitude < 0 ? "default" : std::to_string(e.amplitude).c_str();
}

// Both formats share this walk and differ only in names, which v2 selects. The names must be
// chosen per format: the advanced start value is initialFrequency in v2 but initialFrequencyHz in
// v1, whereas initialSharpness is the same in both.
void envelope(pugi::xml_node parent, const Envelope &e, bool v2) {
    pugi::xml_node n = parent.append_child(
        e.basic ? (v2 ? "basicEnvelope" : "basic-envelope-effect")
                : (v2 ? "advancedEnvelope" : "waveform-envelope-effect"));
    if (e.initial) {
        n.append_attribute(e.basic ? "initialSharpness"
                                   : (v2 ? "initialFrequency" : "initialFrequencyHz")) =
            number(*e.initial).c_str();
    }
    for (const ControlPoint &p : e.points) {
        pugi::xml_node c = n.append_child(v2 ? "controlPoint" : "control-point");
        c.append_attribute(e.basic ? "intensity" : "amplitude") = number(p.first).c_str();
        c.append_attribute(e.basic ? "sharpness" : "frequencyHz") = number(p.second).c_str();
        c.append_attribute(v2 ? "durationMillis" : "durationMs") =
            std::to_string(p.durationMs).c_str();
    }
}

// A v1 part into `parent` (a vibration-effect, preamble or repeating).
void part(pugi::xml_node parent, const EffectPart &p, bool inRepeating) {
    switch (p.kind) {
        case PartKind::waveform: {
            // Inside a preamble or repeating element the entries hang directly on the parent,
            // without a waveform-effect around them, and repeatFrom is not consulted.
            if (inRepeating) {
                for (const WaveformEntry &e : p.waveform) waveformEntry(parent, e);
                return;
            }
            pugi::xml_node w = parent.append_child("waveform-effect");
            pugi::xml_node into = w;
            for (std::size_t i = 0; i < p.waveform.size(); ++i) {
                // Once reached, this redirects all later entries. With four entries and repeatFrom
                // 2, entries 0 and 1 stay directly under waveform-effect, and 2 and 3 go inside
                // repeating. An index at or past the end creates no repeating element.
                if (p.repeatFrom && i == *p.repeatFrom) into = w.append_child("repeating");
                waveformEntry(into, p.waveform[i]);
            }
            return;
        }
        case PartKind::predefined:
            parent.append_child("predefined-effect").append_attribute("name") =
                lower(effectName(p.predefined)).c_str();
            return;
        case PartKind::primitives:
            for (const PrimitiveEntry &e : p.primitives) {
                pugi::xml_node n = parent.append_child("primitive-effect");
                n.append_attribute("name") = primitiveXmlName(e.primitive).c_str();
                // Attributes are left out when they hold the default: scale 1, delay 0, and a
                // delay not counted from the previous start.
                if (e.scale != 1.0f) n.append_attribute("scale") = number(e.scale).c_str();
                if (e.delayMs != 0) n.append_attribute("delayMs") = std::to_string(e.delayMs).c_str();
                if (e.fromPreviousStart) n.append_attribute("delayType") = "relative_start_offset";
            }
            return;
        case PartKind::envelope: envelope(parent, p.envelope, false); return;
        case PartKind::vendor:
            parent.append_child("vendor-effect").text().set(p.vendorData.c_str());
            return;
    }
}

void vibrationEffect(pugi::xml_node parent, const VibrationEffect &e) {
    pugi::xml_node n = parent.append_child("vibration-effect");
    // A non-repeating effect can still loop through its waveform's repeatFrom, which is why part
    // gets false here and keeps the waveform-effect wrapper.
    if (!e.repeating) {
        part(n, e.part, false);
        return;
    }
    pugi::xml_node r = n.append_child("repeating-effect");
    // The preamble is appended first because children are saved in the order they were added.
    if (e.preamble) part(r.append_child("preamble"), *e.preamble, true);
    part(r.append_child("repeating"), e.part, true);
}

void hapticPattern(pugi::xml_document &doc, const VibrationDocument &d) {
    pugi::xml_node root = doc.append_child("hapticPattern");
    root.append_attribute("version") = "2.0";
    pugi::xml_node effect = root.append_child("hapticEffect");
    // One repetition is the default and is left out; any other value is written as -1.
    if (d.repetitions != 1) effect.append_attribute("repetitions") = "-1";
    if (d.durationMillis) {
        effect.append_attribute("durationMillis") = std::to_string(*d.durationMillis).c_str();
    }
    for (const HapticEvent &ev : d.events) {
        pugi::xml_node n = effect.append_child("event");
        n.append_attribute("startTimeMillis") = std::to_string(ev.startTimeMillis).c_str();
        // An envelope takes precedence; otherwise the first primitive becomes a preset. An event
        // with neither keeps only its start time.
        if (ev.part.kind == PartKind::envelope) {
            envelope(n, ev.part.envelope, true);
        } else if (!ev.part.primitives.empty()) {
            const PrimitiveEntry &e = ev.part.primitives[0];
            pugi::xml_node p = n.append_child("preset");
            p.append_attribute("presetEnum") =
                e.primitive == CompositePrimitive::LIGHT_TICK ? "TICK"
                                                              : primitiveName(e.primitive).c_str();
            if (e.scale != 1.0f) p.append_attribute("scale") = number(e.scale).c_str();
        }
    }
}

}  // namespace

std::string writeVibrationXml(const VibrationDocument &d) {
    pugi::xml_document doc;
    switch (d.format) {
        case VibrationFormat::vibrationEffect:
            // This format holds a single effect, so only the first is written, and an empty list
            // leaves the document without a root element. The select form below writes its root
            // even when empty.
            if (!d.effects.empty()) vibrationEffect(doc, d.effects[0]);
            break;
        case VibrationFormat::vibrationSelect: {
            pugi::xml_node select = doc.append_child("vibration-select");
            for (const VibrationEffect &e : d.effects) vibrationEffect(select, e);
            break;
        }
        case VibrationFormat::hapticPatternV2: hapticPattern(doc, d); break;
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

}  // namespace qvx_android
