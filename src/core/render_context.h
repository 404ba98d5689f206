// Everything one call renders with, handed from the entry point through the
// renderer, the mapping and the synthesis: each stage's inputs are its
// parameters.
#ifndef QVX_CORE_RENDER_CONTEXT_H
#define QVX_CORE_RENDER_CONTEXT_H

#include "src/core/records.h"

namespace qvx {

struct CurveSet;     // mapping/mapping.h: the call's curves with their point counts
struct MappingMemo;  // mapping/mapping.h: what the mapping keeps between evaluations

struct RenderContext {
    // The call's inputs, read only.
    const EvPara *evPara;    // the converted events
    const CurveSet *curves;  // the converted curves of cvPara
    const DevPara *devPara;
    const LmpPara *LMP;
    int32_t outputRate;      // hapSlicePara.fs
    int32_t processingRate;  // cvPara.fs, the rate of continuous synthesis

    // Working state. A host's log hook may read the exported realIS and
    // isAWave at any line, so these point at them and every write lands there.
    RealIS *realIS;
    int32_t *isAWave;
    MappingMemo *mappingMemo;  // null: the mapping computes everything afresh

    // The caller's output: totalTimeLen samples at outputRate.
    float *out;
    int32_t totalTimeLen;
};

}  // namespace qvx

#endif
