// The calls' translation: where pieces land on the clip's time line, what
// the library's record holds, and every refusal naming its field.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "android_devices.h"
#include "android/core/calls.h"
#include "android/core/composition_text.h"
#include "android/device/vibrator_make.h"

namespace qvxandroidtest {
namespace {

using namespace qvx_android;

// The last device in the list, whichever build switches are set. The reference points into the
// static vector, so it outlives the test.
const Vibrator &AnyVibrator() { return Devices().back().vibrator; }

TEST(Compose, EachPrimitiveStartsAfterThePreviousOnesLengthAndItsDelay) {
    const Vibrator &v = AnyVibrator();
    const Outcome<Clip> c = compose(v, {{10, CompositePrimitive::CLICK, 1.0f},
                                        {50, CompositePrimitive::NOOP, 0.0f},
                                        {30, CompositePrimitive::QUICK_RISE, 0.5f},
                                        {0, CompositePrimitive::LOW_TICK, 0.2f}});
    ASSERT_TRUE(c.ok()) << c.refusal.message;
    const auto duration = [&](CompositePrimitive p) { return *getPrimitiveDuration(v, p).value; };
    ASSERT_EQ(c.value->events.size(), 3u);
    const int32_t click = 10;
    const int32_t rise = click + duration(CompositePrimitive::CLICK) + 50 + 30;
    EXPECT_EQ(c.value->events[0].start, click);
    EXPECT_EQ(c.value->events[1].start, rise);
    EXPECT_EQ(c.value->events[1].type, qvx_clip::kTypeContinuous);
    EXPECT_EQ(c.value->events[2].start, rise + duration(CompositePrimitive::QUICK_RISE));
    EXPECT_EQ(c.value->playedMs,
              c.value->events[2].start + duration(CompositePrimitive::LOW_TICK));
    // A transient takes 40 ms of the clip, plus the library's half millisecond.
    EXPECT_EQ(c.value->totalTime, c.value->events[2].start + 41);
}

TEST(LibraryRecord, PointsAtItsOwnArraysAfterAMove) {
    const Outcome<Clip> c = compose(AnyVibrator(), {{0, CompositePrimitive::SLOW_RISE, 1.0f}});
    ASSERT_TRUE(c.ok());
    LibraryClip first = toLibraryClip(*c.value);
    LibraryClip moved = std::move(first);
    // para holds plain pointers into the arrays beside it, so a move has to leave them aimed at
    // the arrays of the new object and not at those of the old one.
    EXPECT_EQ(moved.para.events, moved.events.data());
    EXPECT_EQ(moved.para.intsyCurveTime, moved.intensityTimes.data());
    EXPECT_EQ(moved.para.eventNum, 1);
    EXPECT_EQ(moved.para.intsyCurveNum, static_cast<int32_t>(c.value->intensityCurves.size()));
    // The curves lie flat in one array with a fixed stride: two curves take 2 * QVX_CURVE_SLOTS
    // times.
    EXPECT_EQ(moved.intensityTimes.size(), c.value->intensityCurves.size() * QVX_CURVE_SLOTS);
    // The translation's own count of output samples has to equal the one the library computes from
    // the record, since a caller may size a buffer by either.
    EXPECT_EQ(outputSamples(*c.value),
              static_cast<std::size_t>(Vib_MoveX_OutputLength(&moved.para)));
}

TEST(PwleV1, BrakingSplitsTheEnvelopeIntoEventsAndSilence) {
    const Vibrator &v = AnyVibrator();
    const float f = v.strongestFrequencyHz;
    const Outcome<Clip> c = composePwle(v, {ActivePwle{0, f, 1, f, 40}, BrakingPwle{Braking::NONE, 60},
                                            ActivePwle{1, f, 0, f, 40}});
    ASSERT_TRUE(c.ok()) << c.refusal.message;
    ASSERT_EQ(c.value->events.size(), 2u);
    EXPECT_EQ(c.value->events[0].start, 0);
    EXPECT_EQ(c.value->events[0].duration, 40);
    EXPECT_EQ(c.value->events[1].start, 100);
    EXPECT_EQ(c.value->playedMs, 140);
}

TEST(PwleV2, AShortestPointPlays) {
    const Device &d = Devices().back();
    CompositePwleV2 c;
    // One point with the shortest duration the vibrator's own limits allow, so the case follows
    // the device if the limit changes.
    c.pwlePrimitives = {{1.0f, float(d.vibrator.strongestFrequencyHz),
                         d.vibrator.limits.pwleV2PrimitiveDurationMinMs}};
    const Outcome<Clip> clip = composePwleV2(d.vibrator, c);
    ASSERT_TRUE(clip.ok()) << clip.refusal.message;
    // An accepted clip could still be silent, so it is rendered and simulated, and the device has
    // to move.
    EXPECT_GT(Play(d, *clip.value).simulation.summary.peakDeviceAccelerationG, 0.0);
}

// One row of the refusal table. The call receives the vibrator so that it can go just past that
// device's own limits; name only labels a failure, while kind and field are compared exactly.
struct BadCall {
    const char *name;
    std::function<Outcome<Clip>(const Vibrator &)> call;
    RefusalKind kind;
    const char *field;
};

TEST(Refusals, EveryBadArgumentIsRefusedNamingItsField) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A frequency the device supports, used wherever frequency is not what the row tests, so that
    // the refusal can only come from the argument under test.
    const auto f = [](const Vibrator &v) { return float(v.strongestFrequencyHz); };
    const RefusalKind illegal = RefusalKind::illegalArgument;
    const RefusalKind unsupported = RefusalKind::unsupportedOperation;
    // Values out of range are expected as illegal arguments; an effect, strength, primitive or
    // braking the vibrator does not offer as an unsupported operation. A fault in one element
    // names it by its index from 0, a fault of the whole list names the list alone.
    const std::vector<BadCall> cases = {
        {"unknown effect", [](auto &v) { return perform(v, Effect(99), EffectStrength::LIGHT); },
         unsupported, "effect"},
        {"unknown strength", [](auto &v) { return perform(v, Effect::CLICK, EffectStrength(7)); },
         unsupported, "strength"},
        {"empty composition", [](auto &v) { return compose(v, {}); }, illegal, "composite"},
        {"scale above 1", [](auto &v) { return compose(v, {{0, CompositePrimitive::CLICK, 1.5f}}); },
         illegal, "composite[0].scale"},
        {"scale NaN",
         [nan](auto &v) { return compose(v, {{0, CompositePrimitive::CLICK, 0.5f}, {0, CompositePrimitive::CLICK, nan}}); },
         illegal, "composite[1].scale"},
        {"negative delay", [](auto &v) { return compose(v, {{-1, CompositePrimitive::CLICK, 1}}); },
         illegal, "composite[0].delayMs"},
        {"delay over the maximum",
         [](auto &v) { return compose(v, {{v.limits.compositionDelayMaxMs + 1, CompositePrimitive::CLICK, 1}}); },
         illegal, "composite[0].delayMs"},
        {"unknown primitive", [](auto &v) { return compose(v, {{0, CompositePrimitive(42), 1}}); },
         unsupported, "composite[0].primitive"},
        {"composition over its size",
         [](auto &v) {
             // One entry more than the limit, each valid by itself, so no index is expected in the
             // field.
             return compose(v, std::vector<CompositeEffect>(v.limits.compositionSizeMax + 1,
                                                            {0, CompositePrimitive::CLICK, 1}));
         },
         illegal, "composite"},
        {"composition over the clip's length",
         [](auto &v) {
             // The delays alone add up to 10 * 5000 = 50000 ms. Each has to stay within
             // compositionDelayMaxMs, or the refusal would name composite[0].delayMs and not the
             // list.
             return compose(v, std::vector<CompositeEffect>(10, {5000, CompositePrimitive::CLICK, 1}));
         },
         illegal, "composite"},
        {"on for 0 ms", [](auto &v) { return on(v, 0, 1.0f); }, illegal, "timeoutMs"},
        {"on too long", [](auto &v) { return on(v, v.limits.onTimeoutMaxMs + 1, 1.0f); }, illegal,
         "timeoutMs"},
        {"amplitude 0", [](auto &v) { return on(v, 100, 0.0f); }, illegal, "amplitude"},
        {"amplitude above 1", [](auto &v) { return on(v, 100, 1.01f); }, illegal, "amplitude"},
        {"PWLE empty", [](auto &v) { return composePwle(v, {}); }, illegal, "composite"},
        {"PWLE amplitude",
         [f](auto &v) { return composePwle(v, {ActivePwle{0, f(v), 1.2f, f(v), 20}}); }, illegal,
         "composite[0].endAmplitude"},
        {"PWLE frequency below the map",
         [f](auto &v) { return composePwle(v, {ActivePwle{0, v.frequencyMinimumHz - 5, 1, f(v), 20}}); },
         illegal, "composite[0].startFrequency"},
        {"PWLE duration 0", [f](auto &v) { return composePwle(v, {ActivePwle{0, f(v), 1, f(v), 0}}); },
         illegal, "composite[0].duration"},
        {"PWLE active braking",
         [f](auto &v) { return composePwle(v, {ActivePwle{0, f(v), 1, f(v), 20}, BrakingPwle{Braking::CLAB, 10}}); },
         unsupported, "composite[1].braking"},
        {"PWLE v2 empty", [](auto &v) { return composePwleV2(v, {}); }, illegal, "pwlePrimitives"},
        {"PWLE v2 one point too many",
         [f](auto &v) {
             // Again one over the limit, built from points that are each acceptable.
             return composePwleV2(v, {std::vector<PwleV2Primitive>(v.limits.pwleV2CompositionSizeMax + 1,
                                                                   {0.5f, f(v), 20})});
         },
         illegal, "pwlePrimitives"},
        {"PWLE v2 time over the maximum",
         [f](auto &v) { return composePwleV2(v, {{{0.5f, f(v), v.limits.pwleV2PrimitiveDurationMaxMs + 1}}}); },
         illegal, "pwlePrimitives[0].timeMillis"},
        {"PWLE v2 negative time",
         [f](auto &v) { return composePwleV2(v, {{{0.5f, f(v), 20}, {0.5f, f(v), -3}}}); }, illegal,
         "pwlePrimitives[1].timeMillis"},
        {"PWLE v2 frequency above the map",
         [](auto &v) { return composePwleV2(v, {{{0.5f, float(mapHighestHz(v) + 5), 20}}}); },
         illegal, "pwlePrimitives[0].frequencyHz"},
        {"PWLE v2 amplitude NaN", [nan, f](auto &v) { return composePwleV2(v, {{{nan, f(v), 20}}}); },
         illegal, "pwlePrimitives[0].amplitude"},
    };
    // EXPECT and not ASSERT, so a failing row does not hide the rows after it; each message
    // carries the row's name.
    for (const BadCall &c : cases) {
        const Outcome<Clip> r = c.call(AnyVibrator());
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(r.refusal.kind, c.kind) << c.name;
        EXPECT_EQ(r.refusal.field, c.field) << c.name << ": " << r.refusal.message;
        EXPECT_FALSE(r.refusal.message.empty()) << c.name;
    }
}

TEST(Refusals, AProfileWhoseLawsCannotBeInvertedIsRefused) {
    const Device &d = Devices().back();
    // Each change is made on a copy, because the profile is shared with every other test that uses
    // this device.
    DevPara flat = *d.profile;
    // A sharpness range of zero width: no sharpness can be worked back from a value when both ends
    // are the same.
    flat.contSharpHi = flat.contSharpLo;
    EXPECT_EQ(makeVibrator(flat, d.motor).refusal.field, "profile");
    DevPara noFrequency = *d.profile;
    noFrequency.transFreqLo = 0;
    EXPECT_EQ(makeVibrator(noFrequency, d.motor).refusal.field, "profile");
    LmpPara massless = d.motor;
    massless.mass = 0;
    EXPECT_EQ(makeVibrator(*d.profile, massless).refusal.field, "motor");
    // Profile and motor are both intact here, so this refusal stems from the options alone.
    EXPECT_EQ(makeVibrator(*d.profile, d.motor, {1000, 1, 32}).refusal.field, "rate");
}

}  // namespace
}  // namespace qvxandroidtest

namespace qvxandroidtest {
namespace {

using namespace qvx_android;

TEST(CompositionText, ReadsItemsDelaysAndDefaultScalesAndWritesThemBack) {
    // One string for several rules: lower case is accepted, blanks around items are ignored, a
    // closing semicolon adds no empty item, and a primitive without a number gets scale 1.
    const auto c = parseComposition(" click 1.0; delay 50;QUICK_RISE 0.5 ; delay 10; delay 5; LOW_TICK;");
    ASSERT_TRUE(c.ok()) << c.refusal.message;
    ASSERT_EQ(c.value->size(), 3u);
    EXPECT_EQ((*c.value)[0].primitive, CompositePrimitive::CLICK);
    EXPECT_EQ((*c.value)[1].delayMs, 50);
    EXPECT_EQ((*c.value)[1].scale, 0.5f);
    // Delays in a row are summed onto the next primitive: 10 + 5 = 15.
    EXPECT_EQ((*c.value)[2].delayMs, 15);
    EXPECT_EQ((*c.value)[2].scale, 1.0f);
    // The text written back is a normal form, not the input: upper case, merged delays and the
    // default scale spelled out.
    EXPECT_EQ(compositionText(*c.value), "CLICK 1; delay 50; QUICK_RISE 0.5; delay 15; LOW_TICK 1");
    // A delay at the end is silence after the last primitive.
    const auto trailing = parseComposition("CLICK, delay 30");
    ASSERT_TRUE(trailing.ok());
    // A comma separates items as well as a semicolon does. The last delay has no primitive to
    // attach to, so a NOOP is added to carry it, and it is written back without a scale.
    EXPECT_EQ(trailing.value->back().primitive, CompositePrimitive::NOOP);
    EXPECT_EQ(trailing.value->back().delayMs, 30);
    EXPECT_EQ(compositionText(*trailing.value), "CLICK 1; delay 30; NOOP");
}

TEST(CompositionText, RefusesNamingTheItem) {
    // Items are counted from 1, and delays and empty items count too: in "CLICK;; SPIN" the second
    // item is the empty one. A number out of range gets a different message from text that is not
    // one number, which is why 1.5 and nan expect different words.
    const struct {
        const char *text, *field, *says;
    } cases[] = {
        {"", "item 1", "empty"},
        {"CLICK;; SPIN", "item 2", "empty item"},
        {"CLICK; BOOM 1", "item 2", "no such primitive"},
        {"SPIN 1.5", "item 1", "outside 0 to 1"},
        {"SPIN nan", "item 1", "a scale from 0 to 1"},
        {"SPIN 0.5 0.5", "item 1", "a scale from 0 to 1"},
        {"delay -4; CLICK", "item 1", "whole ms"},
        {"delay 2.5", "item 1", "whole ms"},
    };
    for (const auto &c : cases) {
        const auto r = parseComposition(c.text);
        EXPECT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.refusal.field, c.field) << c.text;
        // Only a part of the message is compared, so the wording around it may change.
        EXPECT_NE(r.refusal.message.find(c.says), std::string::npos) << c.text << ": " << r.refusal.message;
    }
}

}  // namespace
}  // namespace qvxandroidtest
