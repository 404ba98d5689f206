// The library's own elementary functions. Each gives, for every argument,
// the bits the reference evaluation gives: the table-and-polynomial methods
// of the GNU C library 2.36 in their fused multiply-add builds (the ones it
// runs on x86_64 CPUs with FMA and on arm64), reproduced with separately
// rounded operations only. They are not correctly rounded in every case;
// each file states its method and error bound. Owning them makes a clip
// render to the same samples whatever math library the platform has.
#ifndef QVX_CORE_MATH_ELEMENTARY_H
#define QVX_CORE_MATH_ELEMENTARY_H

namespace qvx {
namespace math {

float SinF(float x);
float CosF(float x);
float ExpF(float x);
float LogF(float x);
float PowF(float x, float y);
double Exp(double x);
// Exp(x) rounded to single precision, without the fused evaluation's cost
// where the rounding allows.
float ExpToSingle(double x);
double Sin(double x);
// 1 - Sin(x) rounded to single precision, without the cost of Sin where
// the rounding allows.
float OneMinusSinF(double x);

}  // namespace math
}  // namespace qvx

#endif
