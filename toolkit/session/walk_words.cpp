#include "toolkit/session/walk_words.h"

#include "clip/event_numbers.h"

namespace qvx_toolkit {

namespace {

std::string ms(int64_t v) { return std::to_string(v) + " ms"; }

// The tool's own fit rule (see cutEventsToLength): an event's span must end
// a millisecond before the clip does.
bool runsPastTheEnd(const Clip &clip, const ClipEvent &e) {
    // In a clip of 1000 ms an event ending at 999 fits and one ending at 1000 does not. The
    // subtraction is done in 64 bits, so it cannot overflow.
    return eventEndMs(e) > static_cast<int64_t>(clip.totalTime) - 1;
}

std::string pastTheEnd(const Clip &clip, const ClipEvent &e) {
    const bool nominal = !isContinuousType(e.type) && eventEndMs(e) != e.start + e.duration;
    return "the event runs to " + ms(eventEndMs(e)) +
           (nominal ? " (a transient counts " + std::to_string(qvx_clip::kTransientSpanMs) + " ms)"
                    : std::string()) + ", past the clip's end at " +
           ms(clip.totalTime) + " (--duration lengthens the clip)";
}

}  // namespace

// Named by its number in the file, which users read; `index` is its place
// in the order the library walks.
std::string describeEvent(const Clip &clip, int index) {
    const auto &e = clip.events.at(static_cast<std::size_t>(index));
    const int number = qvx_clip::eventFileNumbers(clip)[static_cast<std::size_t>(index)];
    return "event " + std::to_string(number) + " (" +
           (isContinuousType(e.type) ? "continuous" : "transient") + " at " + ms(e.start) + ")";
}

std::string whereTheWalkEnded(const Clip &clip, const WalkReport &walk) {
    // Checked before describeEvent() is called, which would throw for -1.
    const bool atEvent =
        walk.endedAtEvent >= 0 && static_cast<std::size_t>(walk.endedAtEvent) < clip.events.size();
    return atEvent ? "at " + describeEvent(clip, walk.endedAtEvent)
                   : std::string("before the first event");
}

std::string whyTheWalkEnded(const Clip &clip, const WalkReport &walk) {
    if (!walk.ended) return "";
    const bool atEvent =
        walk.endedAtEvent >= 0 && static_cast<std::size_t>(walk.endedAtEvent) < clip.events.size();
    // With no event to describe, only the memory case has its own words; otherwise the library's
    // line is passed on.
    if (!atEvent) {
        return walk.end == qvx::WalkEnd::kNoMemoryForCurves
                   ? "there was not enough memory to read the clip's curves"
                   : walk.endReason;
    }
    const ClipEvent &e = clip.events[static_cast<std::size_t>(walk.endedAtEvent)];
    switch (walk.end) {
        case qvx::WalkEnd::kNone:
            return "";
        case qvx::WalkEnd::kSpanPastClip:
            return pastTheEnd(clip, e);
        case qvx::WalkEnd::kWavePastClip:
            return "the transient's wave runs past the clip's end at " + ms(clip.totalTime) +
                   " (--duration lengthens the clip)";
        case qvx::WalkEnd::kContinuousDoesNotFit:
            // One check in the library covers both: say the one that holds.
            return runsPastTheEnd(clip, e) ? pastTheEnd(clip, e)
                                           : "the event is shorter than one period of its "
                                             "frequency (" +
                                                 ms(e.duration) + ")";
        case qvx::WalkEnd::kStartsBeforeClip:
            return "the event starts before the clip (at " + ms(e.start) + ")";
        case qvx::WalkEnd::kNoMemoryForCurves:
            return "there was not enough memory to read the clip's curves";
        case qvx::WalkEnd::kNoMemoryForWaveform:
            return "there was not enough memory for the event's waveform";
        case qvx::WalkEnd::kVoltageNotFinite:
            return "its drive voltage is not a finite number (the motor's force factor reaches "
                   "zero within the motion)";
        case qvx::WalkEnd::kSpanNotFinite:
            return std::to_string(walk.replacedSamples) +
                   " of its drive samples were not finite numbers and were set to 0";
    }
    // Reached only by a value none of the cases names. With no default in the switch, a compiler
    // can warn when an enumerator is added and not handled.
    return walk.endReason;
}

}  // namespace qvx_toolkit
