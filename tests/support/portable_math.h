// Sine, cosine and decaying exponential from + - * / and floor only.
//
// libm's sin and exp may differ by an ulp between architectures; fixture
// inputs must not, so that a digest or an exact check that moves was moved by
// the library, never by its inputs. Basic IEEE operations round identically
// everywhere (contraction is off for every target of the project).
#ifndef QVX_TESTS_SUPPORT_PORTABLE_MATH_H
#define QVX_TESTS_SUPPORT_PORTABLE_MATH_H

#include <cmath>

namespace qvxtest {

constexpr double kPortablePi = 3.14159265358979323846;

inline double PortableSin(double x) {
    const double twoPi = 2.0 * kPortablePi;
    // floor is exact, so the reduction is the same everywhere.
    x -= twoPi * std::floor(x / twoPi + 0.5);  // now within about [-pi, pi]
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int k = 1; k <= 14; ++k) {
        term = -term * x2 / static_cast<double>((2 * k) * (2 * k + 1));
        sum += term;
    }
    return sum;
}

inline double PortableCos(double x) { return PortableSin(x + kPortablePi / 2.0); }

// e^-y for y >= 0: Taylor series of e^-(y/2^k), squared k times.
inline double PortableExpNeg(double y) {
    int halvings = 0;
    while (y > 0.5) {
        y /= 2.0;
        ++halvings;
    }
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k <= 18; ++k) {
        term = -term * y / static_cast<double>(k);
        sum += term;
    }
    for (int i = 0; i < halvings; ++i) sum *= sum;
    return sum;
}

inline long RoundHalfUp(double x) { return static_cast<long>(std::floor(x + 0.5)); }

}  // namespace qvxtest

#endif
