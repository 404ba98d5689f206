// Both vibration file formats: every element read and played, written back
// unchanged, and every malformed file refused with its line and field.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "android_devices.h"
#include "android/xml/vibration_clip.h"
#include "android/xml/vibration_document.h"

namespace qvxandroidtest {
namespace {

using namespace qvx_android;

// Reads the file in binary mode, so its line ends reach the reader exactly as stored. A file that
// cannot be opened raises no error here: the result is simply an empty string.
std::string Fixture(const std::string &name) {
    std::ifstream in(std::string(QVX_ANDROID_TEST_DATA) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// For text that is expected to be valid. A refusal is recorded as a test failure with the reader's
// line, field and message, and the caller gets an empty document to go on with. Tests that expect
// a refusal by the reader call readVibrationXml themselves.
VibrationDocument Read(const std::string &text) {
    XmlReading r = readVibrationXml(text);
    // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a function
    // that returns void.
    EXPECT_TRUE(r.document) << "line " << r.problem.line << " " << r.problem.field << ": "
                            << r.problem.message;
    return r.document ? *r.document : VibrationDocument{};
}

TEST(VibrationXml, EveryElementOfBothFormatsIsReadAndWrittenBackUnchanged) {
    for (const char *name : {"every_v1_element.xml", "every_v2_element.xml"}) {
        const VibrationDocument first = Read(Fixture(name));
        const std::string written = writeVibrationXml(first);
        // Compares two writings, not the writing with the fixture, so the fixture's own spacing
        // does not matter. The field checks below tie what was read to the fixture's contents.
        EXPECT_EQ(writeVibrationXml(Read(written)), written) << name;
    }
    const VibrationDocument v1 = Read(Fixture("every_v1_element.xml"));
    // Fatal, because the lines below index into effects, up to entry 5.
    ASSERT_EQ(v1.effects.size(), 7u);
    EXPECT_EQ(v1.effects[0].part.kind, PartKind::vendor);
    EXPECT_EQ(v1.effects[1].part.waveform.size(), 3u);
    EXPECT_EQ(*v1.effects[1].part.repeatFrom, 1u);
    EXPECT_EQ(v1.effects[1].part.waveform[0].amplitude, -1);
    EXPECT_EQ(v1.effects[2].part.predefined, Effect::HEAVY_CLICK);
    EXPECT_EQ(v1.effects[3].part.primitives[2].primitive, CompositePrimitive::LOW_TICK);
    EXPECT_TRUE(v1.effects[3].part.primitives[2].fromPreviousStart);
    // A primitive keeps the line it was read from. This number is tied to the fixture's layout:
    // adding or removing a line above that element changes it.
    EXPECT_EQ(v1.effects[3].part.primitives[2].line, 20);
    EXPECT_TRUE(v1.effects[4].part.envelope.basic);
    // Repetition is recorded in two places: here as a flag on the whole effect, but for the
    // waveform above as repeatFrom inside its part.
    EXPECT_TRUE(v1.effects[5].repeating);
    EXPECT_EQ(*v1.effects[5].part.envelope.initial, 120.0);
    const VibrationDocument v2 = Read(Fixture("every_v2_element.xml"));
    EXPECT_EQ(v2.repetitions, -1);
    ASSERT_EQ(v2.events.size(), 5u);
    EXPECT_EQ(v2.events[4].part.primitives[0].primitive, CompositePrimitive::LIGHT_TICK);
}

TEST(VibrationXml, DocumentsPlayWithNotesOnWhatDidNotCarryOver) {
    const Vibrator &v = Devices().back().vibrator;
    // The select's first alternative is a vendor effect: the next one plays.
    const DocumentPlaying select = clipOfDocument(v, Read(Fixture("every_v1_element.xml")));
    ASSERT_TRUE(select.played) << select.problem.message;
    EXPECT_EQ(select.played->clip.events.size(), 2u);  // the waveform's two runs
    EXPECT_NE(select.played->notes[0].find("alternative 2 of 7"), std::string::npos);

    // The fixture's frequencies lie inside this motor's band.
    const DocumentPlaying v2 =
        clipOfDocument(DeviceNamed("z_axis_150").vibrator, Read(Fixture("every_v2_element.xml")));
    ASSERT_TRUE(v2.played) << "line " << v2.problem.line << ": " << v2.problem.message;
    const Clip &c = v2.played->clip;
    ASSERT_EQ(c.events.size(), 5u);
    const int32_t starts[] = {0, 80, 300, 400, 700};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(c.events[i].start, starts[i]);
    EXPECT_EQ(c.playedMs, 900);  // durationMillis
    EXPECT_NE(v2.played->notes.back().find("played once"), std::string::npos);
}

// One refused text. Lines count from 1, by the newlines inside text. The field is an element name,
// or element.attribute when one attribute is at fault; "XML" and "document" stand for problems
// with the markup or the root. The name only labels failure messages.
struct BadFile {
    const char *name;
    const char *text;
    int line;
    const char *field;
};

TEST(VibrationXml, MalformedFilesAreRefusedWithLineAndField) {
    const BadFile cases[] = {
        {"unclosed", "<vibration-effect>\n<predefined-effect name=\"click\">\n", 2, "XML"},
        {"old root", "<vibration><predefined-effect name=\"click\"/></vibration>", 1, "document"},
        {"empty effect", "<vibration-effect/>", 1, "vibration-effect"},
        {"two roots", "<vibration-effect><predefined-effect name=\"click\"/></vibration-effect>\n"
                      "<vibration-effect/>", 2, "document"},
        {"stray text", "<vibration-effect>\n hello <predefined-effect name=\"click\"/></vibration-effect>",
         1, "vibration-effect"},
        {"unknown attribute", "<vibration-effect>\n<predefined-effect name=\"click\" fallback=\"true\"/>"
                              "</vibration-effect>", 2, "predefined-effect.fallback"},
        {"unknown predefined", "<vibration-effect><predefined-effect name=\"boom\"/></vibration-effect>",
         1, "predefined-effect.name"},
        {"noop primitive", "<vibration-effect><primitive-effect name=\"noop\"/></vibration-effect>", 1,
         "primitive-effect.name"},
        {"scale above 1", "<vibration-effect>\n\n<primitive-effect name=\"click\" scale=\"1.5\"/>"
                          "</vibration-effect>", 3, "primitive-effect.scale"},
        {"scale NaN", "<vibration-effect><primitive-effect name=\"click\" scale=\"NaN\"/></vibration-effect>",
         1, "primitive-effect.scale"},
        {"negative delay", "<vibration-effect><primitive-effect name=\"click\" delayMs=\"-5\"/>"
                           "</vibration-effect>", 1, "primitive-effect.delayMs"},
        {"bad delay type", "<vibration-effect><primitive-effect name=\"click\" delayType=\"later\"/>"
                           "</vibration-effect>", 1, "primitive-effect.delayType"},
        {"mixed composition", "<vibration-effect><primitive-effect name=\"click\"/>\n"
                              "<predefined-effect name=\"click\"/></vibration-effect>", 2,
         "vibration-effect"},
        {"amplitude 256", "<vibration-effect><waveform-effect>\n<waveform-entry durationMs=\"10\" "
                          "amplitude=\"256\"/></waveform-effect></vibration-effect>", 2,
         "waveform-entry.amplitude"},
        {"waveform of 0 ms", "<vibration-effect><waveform-effect><waveform-entry durationMs=\"0\" "
                             "amplitude=\"10\"/></waveform-effect></vibration-effect>", 1,
         "waveform-effect"},
        {"repeating not last", "<vibration-effect><waveform-effect><repeating><waveform-entry "
                               "durationMs=\"5\" amplitude=\"9\"/></repeating>\n<waveform-entry "
                               "durationMs=\"5\" amplitude=\"9\"/></waveform-effect></vibration-effect>",
         1, "waveform-effect"},
        {"basic envelope not ending at 0", "<vibration-effect><basic-envelope-effect>\n<control-point "
                                           "intensity=\"0.5\" sharpness=\"0.5\" durationMs=\"20\"/>"
                                           "</basic-envelope-effect></vibration-effect>", 1,
         "basic-envelope-effect"},
        {"control point of 0 ms", "<vibration-effect><waveform-envelope-effect>\n<control-point "
                                  "amplitude=\"0.5\" frequencyHz=\"150\" durationMs=\"0\"/>"
                                  "</waveform-envelope-effect></vibration-effect>", 2,
         "control-point.durationMs"},
        {"empty vendor data", "<vibration-effect><vendor-effect> </vendor-effect></vibration-effect>", 1,
         "vendor-effect"},
        {"v2 version", "<hapticPattern version=\"1.0\"><hapticEffect/></hapticPattern>", 1,
         "hapticPattern.version"},
        {"v2 no events", "<hapticPattern version=\"2.0\"><hapticEffect/></hapticPattern>", 1,
         "hapticEffect"},
        {"v2 repetitions", "<hapticPattern version=\"2.0\"><hapticEffect repetitions=\"3\"><event "
                           "startTimeMillis=\"0\"><preset presetEnum=\"CLICK\"/></event></hapticEffect>"
                           "</hapticPattern>", 1, "hapticEffect.repetitions"},
        {"v2 unknown preset", "<hapticPattern version=\"2.0\"><hapticEffect><event startTimeMillis=\"0\">"
                              "\n<preset presetEnum=\"SPIN\"/></event></hapticEffect></hapticPattern>", 2,
         "preset.presetEnum"},
        {"v2 start order", "<hapticPattern version=\"2.0\"><hapticEffect>\n<event startTimeMillis=\"50\">"
                           "<preset presetEnum=\"CLICK\"/></event>\n<event startTimeMillis=\"50\"><preset "
                           "presetEnum=\"CLICK\"/></event></hapticEffect></hapticPattern>", 3,
         "event.startTimeMillis"},
        {"v2 two contents", "<hapticPattern version=\"2.0\"><hapticEffect><event startTimeMillis=\"0\">"
                            "<preset presetEnum=\"CLICK\"/>\n<preset presetEnum=\"CLICK\"/></event>"
                            "</hapticEffect></hapticPattern>", 2, "event"},
        {"v2 old attribute name", "<hapticPattern version=\"2.0\"><hapticEffect><event startTimeMillis=\"0\">"
                                  "\n<advancedEnvelope initialFrequencyHz=\"100\"><controlPoint amplitude=\"1\" "
                                  "frequencyHz=\"150\" durationMillis=\"20\"/></advancedEnvelope></event>"
                                  "</hapticEffect></hapticPattern>", 2, "advancedEnvelope.initialFrequencyHz"},
        {"text after the root", "<vibration-effect><predefined-effect name=\"click\"/></vibration-effect>"
                                "\n after", 2, "document"},
        {"attribute given twice", "<vibration-effect>\n<primitive-effect name=\"click\" scale=\"0.5\" "
                                  "scale=\"0.7\"/></vibration-effect>", 2, "primitive-effect.scale"},
        {"vendor data not base64", "<vibration-effect>\n<vendor-effect>bm90IGJhc2U2NA=!</vendor-effect>"
                                   "</vibration-effect>", 2, "vendor-effect"},
        {"vendor data cut short", "<vibration-effect><vendor-effect>bm90IGJhc2U2N</vendor-effect>"
                                  "</vibration-effect>", 1, "vendor-effect"},
        {"a DTD", "<!DOCTYPE vibration-effect>\n<vibration-effect><predefined-effect name=\"click\"/>"
                  "</vibration-effect>", 1, "DOCTYPE"},
        {"entity expansion", "<!DOCTYPE v [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;\">]>\n"
                             "<vibration-effect>&lol2;</vibration-effect>", 1, "XML"},
        {"external entity", "<!DOCTYPE v [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
                            "<vibration-effect>&x;</vibration-effect>", 2, "XML"},
    };
    for (const BadFile &c : cases) {
        const XmlReading r = readVibrationXml(c.text);
        EXPECT_FALSE(r.document) << c.name;
        EXPECT_EQ(r.problem.line, c.line) << c.name << ": " << r.problem.message;
        EXPECT_EQ(r.problem.field, c.field) << c.name << ": " << r.problem.message;
    }
}

// A file at the element cap reads (in milliseconds: a reader that counts
// lines from the start for every node takes minutes here), one more is refused.
TEST(VibrationXml, AFileOfTheMostElementsReadsAndOneMoreIsRefused) {
    auto file = [](int entries) {
        std::string text = "<vibration-effect><waveform-effect>\n";
        for (int i = 0; i < entries; ++i) text += "<waveform-entry durationMs=\"1\" amplitude=\"9\"/>\n";
        return text + "</waveform-effect></vibration-effect>\n";
    };
    const XmlReading most = readVibrationXml(file(100000 - 2));
    ASSERT_TRUE(most.document) << most.problem.message;
    EXPECT_EQ(most.document->effects[0].part.waveform.back().line, 100000 - 1);
    const XmlReading over = readVibrationXml(file(100000 - 1));
    EXPECT_FALSE(over.document);
    EXPECT_EQ(over.problem.field, "document");
}

TEST(VibrationXml, WhatThisDeviceCannotPlayIsRefusedWithItsLine) {
    const Vibrator &v = Devices().back().vibrator;
    const struct {
        const char *text;
        int line;
        const char *field;
    } cases[] = {
        {"<vibration-effect><waveform-envelope-effect>\n<control-point amplitude=\"0.5\" "
         "frequencyHz=\"20\" durationMs=\"50\"/></waveform-envelope-effect></vibration-effect>",
         2, "control-point.frequencyHz"},
        {"<hapticPattern version=\"2.0\"><hapticEffect><event startTimeMillis=\"0\"><preset "
         "presetEnum=\"CLICK\"/></event>\n<event startTimeMillis=\"2\"><preset presetEnum=\"CLICK\"/>"
         "</event></hapticEffect></hapticPattern>",
         2, "event.startTimeMillis"},
        {"<vibration-select><vibration-effect><vendor-effect>AA==</vendor-effect></vibration-effect>"
         "</vibration-select>",
         1, "vibration-select"},
        {"\n<vibration-select/>", 2, "vibration-select"},
    };
    for (const auto &c : cases) {
        const DocumentPlaying p = clipOfDocument(v, Read(c.text));
        EXPECT_FALSE(p.played) << c.text;
        EXPECT_EQ(p.problem.line, c.line) << p.problem.message;
        EXPECT_EQ(p.problem.field, c.field) << p.problem.message;
    }
}

}  // namespace
}  // namespace qvxandroidtest
