// The events of an imported clip made ready for the library, which renders
// them in stored order and ends its walk at the first that does not fit the
// clip: ordered so that overlapping events mix as written, cut to a shorter
// length the user asks for, and refused when nothing is left to render.
#pragma once

#include <string>

#include "toolkit/clip/clip.h"

namespace qvx_toolkit {

// The stored order in which overlapping events combine closest to their sum.
// The library normalises each event's span of the output in place, scaling
// whatever earlier events left there with it: a transient stored after the
// continuous event beneath it rescales that event's drive by its own level
// (a weak click silences the buzz under it), while a continuous event
// stored after a transient divides the click only by the motor's drive
// limit. So transients come first, then continuous events, each in start
// order, equal starts in file order; a fixed-wave first event stays first,
// since only there does its type code choose the fixed-wave path. Events
// that do not fit the settled clip length come last, in start order: the
// library ends its walk at the first of them. Notes how many events moved.
// Measured with the simulator on the sample clips (scripts/measure-intent.py)
// against start order, a click before or after the buzz by their levels and
// splitting the buzz at each click, this order keeps the clips' envelopes
// best and loses the least felt level under clicks; only folding the clicks
// into the buzz's intensity curve scores higher, by deleting them.
void orderEventsForMixing(Clip &clip, ImportReport &report);

// Fits the events into `lengthMs`: a continuous event running past the end
// is shortened to end there, a transient that does not fit and any event
// starting past the end are dropped. One warning names every change; when no
// event is left, InputError "PATH: nothing to render: ...".
void cutEventsToLength(Clip &clip, int32_t lengthMs, const std::string &path, ImportReport &report);

// Continuous events of 0 ms are taken out, with one warning naming them.
void dropZeroLengthEvents(Clip &clip, const std::string &path, ImportReport &report);

// InputError "PATH: nothing to render: ..." for a clip without an event that
// plays for any time.
void requireSomethingToRender(const Clip &clip, const std::string &path,
                              const ImportReport &report);

}  // namespace qvx_toolkit
