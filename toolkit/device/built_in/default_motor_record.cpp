#include "default_motor_record.h"

namespace qvx_toolkit {

LmpPara defaultMotorRecord() {
    LmpPara m{};
    m.mass = 1.2f;     // g, moving mass
    m.F0 = 170.0f;     // Hz
    m.dampF = 500.0f;  // mechanical Q near 9; with the back-EMF about 7
    m.Re = 12.0f;      // ohm
    m.X_limit = 1.5f;  // V: transients are capped at the maximum drive
    m.Bl = 0.7f;       // N/A
    m.blX0 = 0.05f;    // mm, rest offset of the magnet
    m.blK = 0.2f;      // 1/mm^2: 2 % less force factor at 0.45 mm
    m.Umax = 1.5f;     // V peak
    return m;
}

}  // namespace qvx_toolkit
