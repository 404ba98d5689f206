// The exported working state. Static storage, zero at load; nothing runs at
// load or unload.
#include "src/core/records.h"

extern "C" {
EvPara evPara;
CvPara cvPara;
RealIS realIS;
int32_t isAWave;
uint8_t isLowSampleRate;
}

namespace qvx {
const float sharpGrid[QVX_BANK_SIZE] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f,
                                        0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
}
