// The events of an imported clip made ready for the library, which renders
// them in stored order and ends its walk at the first that does not fit the
// clip: sorted by start, cut to a shorter length the user asks for, and
// refused when nothing is left to render.
#pragma once

#include <string>

#include "clip/clip.h"

namespace qvx_toolkit {

// Stable sort by start time; a fixed-wave first event stays first, since
// only there does its type code choose the fixed-wave path. Notes how many
// events moved.
void sortEventsByStart(Clip &clip, ImportReport &report);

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
