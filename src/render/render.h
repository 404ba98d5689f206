// The event renderer.
#ifndef QVX_RENDER_RENDER_H
#define QVX_RENDER_RENDER_H

#include "core/records.h"

namespace qvx {

void Calc(const CvPara *cvPara, const EvPara *evPara, const HapSlicePara *hapSlicePara,
          const LmpPara *LMP, RealIS *realIS, const DevPara *devPara, float *out,
          int32_t totalTimeLen);

}  // namespace qvx

#endif
