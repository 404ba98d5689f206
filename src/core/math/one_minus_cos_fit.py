#!/usr/bin/python3
"""Coefficients of sin.cpp's kOneMinusCos and their error.

(1 - cos u) / u^2 as a polynomial of degree 6 in w = u^2 on [0, 2.56]: its
Chebyshev fit, each coefficient rounded to double, printed lowest degree
first, then the largest relative error of the rounded polynomial (exact
arithmetic) against the function at 400001 points of the interval.

    /usr/bin/python3 src/core/math/one_minus_cos_fit.py
"""
import mpmath as mp

mp.mp.dps = 50
END = mp.mpf("2.56")  # u up to 1.6: x from 0.79 to 3.17 around pi/2
DEGREE = 6
POINTS = 400000


def ratio(w):
    return mp.mpf(1) / 2 if w == 0 else (1 - mp.cos(mp.sqrt(w))) / w


def main():
    poly = mp.chebyfit(ratio, [0, END], DEGREE + 1)
    coefficients = [float(c) for c in reversed(poly)]
    for c in coefficients:
        print(c.hex())
    worst = mp.mpf(0)
    for i in range(POINTS + 1):
        w = END * i / POINTS
        p = mp.mpf(0)
        for c in reversed(coefficients):
            p = p * w + mp.mpf(c)
        worst = max(worst, abs(p / ratio(w) - 1))
    print("largest relative error 2^%.2f" % float(mp.log(worst, 2)))


if __name__ == "__main__":
    main()
