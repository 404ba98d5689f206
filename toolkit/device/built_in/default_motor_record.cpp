#include "default_motor_record.h"

#include <cmath>

namespace qvx_toolkit {

// A typical phone LRA: 170 Hz, rated 1.5 g rms on the standard 100 g jig at
// 2 V rms, the middle of what phone actuator datasheets quote (0.6 to 2.75 g
// at 1.8 to 2.5 V rms). The record takes peaks: a sine's rms times sqrt 2.
qvx_bringup::MotorDatasheet defaultMotorDatasheet() {
    qvx_bringup::MotorDatasheet d;
    d.resonanceHz = 170;
    d.mechanicalQ = 10;
    d.movingMassG = 2.5;
    d.coilResistanceOhm = 8;
    d.ratedVoltageV = 2.0 * std::sqrt(2.0);        // 2 V rms
    d.ratedAccelerationG = 1.5 * std::sqrt(2.0);   // 1.5 g rms, solved into Bl
    d.jigMassG = 100;
    d.displacementLimitMm = 0.8;
    return d;
}

LmpPara defaultMotorRecord() { return qvx_bringup::makeMotor(defaultMotorDatasheet()).record; }

qvx_bringup::ProfileOptions defaultProfileOptions() {
    qvx_bringup::ProfileOptions o;
    o.sharpnessLaw = qvx_bringup::SharpnessLaw::equalSensation;
    return o;
}

}  // namespace qvx_toolkit
