/* A math library that rounds differently: every single-precision function
   the library once called, and exp and sin, return the next float (or double) above
   the real result. Preloaded under the corpus, it proves that none of them
   reaches the samples. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <math.h>

#define SHIFTED_FLOAT1(name)                                       \
    float name(float x) {                                          \
        static float (*real)(float);                               \
        if (!real) real = (float (*)(float))dlsym(RTLD_NEXT, #name); \
        return nextafterf(real(x), INFINITY);                      \
    }

SHIFTED_FLOAT1(sinf)
SHIFTED_FLOAT1(cosf)
SHIFTED_FLOAT1(expf)
SHIFTED_FLOAT1(logf)

float powf(float x, float y) {
    static float (*real)(float, float);
    if (!real) real = (float (*)(float, float))dlsym(RTLD_NEXT, "powf");
    return nextafterf(real(x, y), INFINITY);
}

double exp(double x) {
    static double (*real)(double);
    if (!real) real = (double (*)(double))dlsym(RTLD_NEXT, "exp");
    return nextafter(real(x), INFINITY);
}

double sin(double x) {
    static double (*real)(double);
    if (!real) real = (double (*)(double))dlsym(RTLD_NEXT, "sin");
    return nextafter(real(x), INFINITY);
}
