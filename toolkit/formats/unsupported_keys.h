// Keys that clip files carry for players with features this library lacks:
// looping and audio files. Dropping them changes what plays (a loop plays
// once, an audio-driven event not at all), so each one is named.
#pragma once

#include <string>

#include "toolkit/clip/clip.h"
#include "toolkit/clip/json_input.h"

namespace qvx_toolkit {

// One warning naming every looping key (Loop, LoopCount, EventLoopEnabled)
// and every EventWaveformPath anywhere in the document, by its path.
void warnUnsupportedKeys(const json &doc, const std::string &path, ImportReport &report);

// One warning naming every key written twice in one object (the parser
// keeps the last value), from the file's text.
void warnDuplicateKeys(const std::string &text, const std::string &path, ImportReport &report);

}  // namespace qvx_toolkit
