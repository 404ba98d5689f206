// Inverse model of the actuator: the drive voltage that moves the mass along
// the given displacement. Single precision, grouped exactly as written; the
// stiffness and damping constants are formed in double and rounded once.
#include "src/core/simd/kernels.h"
#include "src/drive/drive.h"

namespace qvx {

namespace {

InverseModel ModelOf(const LmpPara *LMP, int32_t fs) {
    InverseModel model;
    model.m = LMP->mass / 1000.0f;
    const double fourM = static_cast<double>(model.m * 4.0f);
    model.k = static_cast<float>(fourM * 3.14159265359 * 3.14159265359 *
                                 static_cast<double>(LMP->F0) * static_cast<double>(LMP->F0));
    model.c =
        static_cast<float>(static_cast<double>(model.m * LMP->dampF) * 6.28318530718 / 27.28753);
    model.r = static_cast<float>(fs) * 0.5f;
    model.h = LMP->blK / 2.0f;
    model.o = (LMP->blK * LMP->blX0) * LMP->blX0;
    model.Re = LMP->Re;
    model.Bl = LMP->Bl;
    return model;
}

}  // namespace

void DispToVoltage(float *samples, int32_t count, const LmpPara *LMP, int32_t fs) {
    if (count <= 0) return;
    simd::Kernels().inverseModel(samples, count, ModelOf(LMP, fs));
}

}  // namespace qvx
