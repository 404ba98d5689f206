// Inputs a call cannot be served with. Each check logs one line naming what
// is wrong; a refused call changes nothing else.
#ifndef QVX_INTERFACE_CALL_CHECKS_H
#define QVX_INTERFACE_CALL_CHECKS_H

#include "src/core/records.h"

namespace qvx {

// True when the call must be refused (the reason is already logged).
bool RefuseClip(const HapSlicePara *hapSlicePara);
bool RefuseProfile(const DevPara *devPara);
bool RefuseMotor(const LmpPara *LMP);

}  // namespace qvx

#endif
