// The platform's two vibration file formats as records: the
// `vibration-effect` format (a `vibration-effect` or `vibration-select`
// root) and the haptic file format version 2 (`hapticPattern`). Each
// element keeps the line it was read from, for messages about it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "android/hal/vibrator_types.h"

namespace qvx_android {

struct WaveformEntry {
    int64_t durationMs = 0;
    int32_t amplitude = -1;  // 0 to 255; -1 is "default"
    int line = 0;
};

struct PrimitiveEntry {
    CompositePrimitive primitive = CompositePrimitive::CLICK;
    float scale = 1.0f;
    int32_t delayMs = 0;
    bool fromPreviousStart = false;  // delayType="relative_start_offset"
    int line = 0;
};

// A control point: amplitude and frequency (Hz) in a waveform envelope,
// intensity and sharpness in a basic one.
struct ControlPoint {
    double first = 0, second = 0;
    int64_t durationMs = 0;
    int line = 0;
};

struct Envelope {
    bool basic = false;
    std::optional<double> initial;  // frequency (Hz) or sharpness the first ramp starts from
    std::vector<ControlPoint> points;
};

enum class PartKind { waveform, predefined, primitives, envelope, vendor };

// One playable piece: what a `vibration-effect` holds, what a `preamble` or
// `repeating` holds, or what an `event` of the version 2 format holds.
struct EffectPart {
    PartKind kind = PartKind::primitives;
    int line = 0;
    std::vector<WaveformEntry> waveform;
    std::optional<std::size_t> repeatFrom;  // a waveform's first entry inside `repeating`
    Effect predefined = Effect::CLICK;
    std::vector<PrimitiveEntry> primitives;  // version 2 presets are primitives too
    Envelope envelope;
    std::string vendorData;  // base64, opaque
};

struct VibrationEffect {
    std::optional<EffectPart> preamble;  // of a repeating-effect
    EffectPart part;
    bool repeating = false;  // a repeating-effect: `part` loops after the preamble
    int line = 0;
};

struct HapticEvent {
    int64_t startTimeMillis = 0;
    EffectPart part;
    int line = 0;
};

enum class VibrationFormat { vibrationEffect, vibrationSelect, hapticPatternV2 };

struct VibrationDocument {
    VibrationFormat format = VibrationFormat::vibrationEffect;
    std::vector<VibrationEffect> effects;  // one, or a select's alternatives in order
    int line = 0;                          // of a select, for messages about it as a whole
    // The version 2 format.
    std::vector<HapticEvent> events;
    int32_t repetitions = 1;  // 1, or -1 (until cancelled)
    std::optional<int64_t> durationMillis;
};

// Where a file is wrong: its line (1-based; 0 when it has none), the
// element or attribute, and what is wrong.
struct XmlProblem {
    int line = 0;
    std::string field;
    std::string message;
};

struct XmlReading {
    std::optional<VibrationDocument> document;
    XmlProblem problem;  // when there is no document
};

// Reads either format, refusing what the platform's parsers refuse:
// malformed XML, unknown elements and attributes, stray text, values out of
// range, a wrong mix of children.
XmlReading readVibrationXml(const std::string &text);

// Writes a document in its own format; reading the result gives the same
// document (lines aside).
std::string writeVibrationXml(const VibrationDocument &document);

// Whether text looks like either format (its root element's name), for
// telling files apart by content.
bool looksLikeVibrationXml(const std::string &text);

}  // namespace qvx_android
