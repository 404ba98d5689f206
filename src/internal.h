// The static library's one face toward the project's own layers above it
// (the simulator, bring-up, the Android module, the toolkit and the front
// ends). They link quorvantelix_static and include this header and nothing
// else of src/, so the library's folders stay free to change:
//   - the render call with how it ended as a value (RenderClip, CallOutcome,
//     WalkOutcome and FormatWalkEnd, the walk's own line for why it ended);
//   - the design's constants and derived quantities (rates, spans, limits);
//   - the mapping laws a device profile feeds (Interp1, MapIntsySharp and
//     the working records they read and write).
// Tests and benchmarks reach further in, to check each stage on its own.
#ifndef QVX_INTERNAL_H
#define QVX_INTERNAL_H

#include "src/core/design.h"
#include "src/interface/entry_point.h"
#include "src/mapping/mapping.h"

#endif
