// Inverse model of the actuator: the drive voltage that moves the mass along
// the given displacement. Single precision, grouped exactly as written; the
// stiffness and damping constants are formed in double and rounded once.
#include "drive/drive.h"

namespace qvx {

namespace {

struct InverseModel {
    float m, k, c, r, h, o;
    float Re, Bl;
};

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
    const InverseModel md = ModelOf(LMP, fs);
    // The two displacements behind index i, as passed in: the walk overwrites
    // samples in place, so earlier inputs are carried here.
    float older = count >= 2 ? samples[0] : 0.0f;
    float newer = count >= 2 ? samples[1] : 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        if (i < 2 || i >= count - 2) {
            samples[i] = 0.0f;
            continue;
        }
        const float x = samples[i];
        const float xNext = samples[i + 1];
        const float xNext2 = samples[i + 2];
        const float v = md.r * (xNext - newer);
        const float a = md.r * ((md.r * (xNext2 - x)) - (md.r * (x - older)));
        const float B = md.Bl * ((1.0f - ((md.h * x) * x)) - md.o);
        const float F = ((a * md.m) + (md.k * x)) + (md.c * v);
        samples[i] = ((md.Re * (F / B)) + (B * v)) / 1000.0f;
        older = newer;
        newer = x;
    }
}

}  // namespace qvx
