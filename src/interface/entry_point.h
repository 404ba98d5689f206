// The call behind Vib_MoveX_Algo, with how it ended as a value. The exported
// function wraps it and returns nothing; the project's own hosts (the
// command-line tool, the benchmarks) link the static library and read the
// outcome here instead of matching log text.
#ifndef QVX_INTERFACE_ENTRY_POINT_H
#define QVX_INTERFACE_ENTRY_POINT_H

#include "src/core/records.h"
#include "src/render/walk_outcome.h"

namespace qvx {

enum class CallEnd {
    kRefused,    // nothing was rendered; the reason is the call's last line
    kFixedWave,  // the fixed-wave path wrote its samples
    kWalked,     // the event walk ran; walk says how far
};

struct CallOutcome {
    CallEnd end = CallEnd::kRefused;
    WalkOutcome walk;
};

CallOutcome RenderClip(const HapSlicePara *hapSlicePara, const DevPara *devPara, const LmpPara *LMP,
                       float *out);

}  // namespace qvx

#endif
