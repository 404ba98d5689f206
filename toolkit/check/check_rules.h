// The rules a clip is checked against, each with its figure and where the
// figure comes from. They are judgements on the simulated device, so each
// warning names the event, the figure measured and the rule it broke.
#pragma once

#include <string>

namespace qvx_toolkit {

// Under this sensation level an event may not be felt: the level a phone's
// vibrator test utilities ask of the sharpness range (10 dB above the
// hand's detection threshold).
constexpr double kMinSensationLevelDb = 10.0;
// A click whose peak duration exceeds this reads as a buzz (an impulse over
// about 20 ms is felt as a vibration, not a tap).
constexpr double kMaxClickPeakDurationS = 0.020;
// Onsets closer than this fuse into one: a pulse starts to feel like a
// vibration at about 30 ms, and two onsets need about 34 ms for their order.
constexpr double kFusionS = 0.030;
// The smallest level difference a hand notices, 2.2 to 2.5 dB (Israr, Tan et
// al., IEEE Haptics Symposium 2006; the upper figure, so that what is warned
// is missed by most hands): two events of one kind asked at least this far
// apart must land at least this far apart and in the order asked.
constexpr double kDiscriminationDb = 2.5;
// Levels asked closer than half of that were meant alike (an authoring
// tool's rounding, a sound's hits a few percent apart); from there up to
// kDiscriminationDb a difference was meant that no hand feels, and is named.
constexpr double kMeantAlikeDb = kDiscriminationDb / 2.0;
// Below this correlation of the requested intensity envelope with the
// simulated acceleration envelope, a continuous event's shape is lost.
constexpr double kMinShapeCorrelation = 0.7;

// An event that changes an event it overlaps by at least this much, a level
// difference the hand notices (kDiscriminationDb), is said to do so.
// Worst first: an event not played or not felt is worse than one felt in the
// wrong way. Reports, JSON and the docs list rules in this order.
enum class Rule {
    NotPlayed,
    Weak,
    Displacement,
    ChangesOther,
    ShapeLost,
    LongClick,
    Fused,
    Indistinct
};
constexpr int kRuleCount = 8;

// Short names for tables and JSON: not-played, weak, displacement,
// changes-other, shape-lost, long-click, fused, indistinct.
const char *ruleName(Rule rule);
// What breaking the rule means to a designer, one phrase.
const char *ruleMeaning(Rule rule);
// "fault" for an event not played, not felt or overdriving the motor;
// "warning" for one felt other than meant. Reports colour by it.
const char *ruleSeverity(Rule rule);

struct Warning {
    Rule rule = Rule::Weak;
    int event = -1;       // the event's number in its file (clip/event_numbers.h)
    int otherEvent = -1;  // the event it fuses with, changes or cannot be told from
    double figure = 0;    // the figure measured, in the rule's unit
    double threshold = 0;
    std::string message;  // names the event, the figure and the rule
};

}  // namespace qvx_toolkit
