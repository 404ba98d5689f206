/* A host written in C that knows nothing but the public header: it loads the
 * shared library by its path, receives the log lines by defining the log
 * function itself, renders a transient and checks the exported state. */
#include <dlfcn.h>
#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <quorvantelix.h>

static int lines;
static int sawBanner;
static int wrongPriorityOrTag;

/* The library's calls reach this definition only if the executable exports it to the dynamic
   linker. Priority 6 is Android's error level. The flags are sticky, so one wrong line among many
   is still seen at the end. */
int __android_log_print(int prio, const char *tag, const char *fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    ++lines;
    if (prio != 6 || strcmp(tag, "Quorvantelix") != 0) wrongPriorityOrTag = 1;
    if (strcmp(text, "Enter Quorvantelix3.0, totalTime: 100, Fs: 24000") == 0) sawBanner = 1;
    return 0;
}

/* Returns from the enclosing function, so it fits only functions returning int; the do/while makes
   it a single statement after an if. */
#define CHECK(cond)                                                 \
    do {                                                            \
        if (!(cond)) {                                              \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            return 1;                                               \
        }                                                           \
    } while (0)

int main(int argc, char **argv) {
    CHECK(argc == 2);
    /* RTLD_NOW resolves the library's functions at load, so a missing one fails here and not in
       the middle of rendering. */
    void *lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        fprintf(stderr, "dlopen: %s\n", dlerror());
        return 1;
    }
    /* ISO C defines no cast from an object pointer to a function pointer, so the address is stored
       through a void ** instead. */
    void (*algo)(const HapSlicePara *, const DevPara *, const LmpPara *, float *);
    *(void **)&algo = dlsym(lib, "Vib_MoveX_Algo");
    RealIS *is = (RealIS *)dlsym(lib, "realIS");
    int32_t *wave = (int32_t *)dlsym(lib, "isAWave");
    uint8_t *low = (uint8_t *)dlsym(lib, "isLowSampleRate");
    CvPara *cv = (CvPara *)dlsym(lib, "cvPara");
    EvPara *ev = (EvPara *)dlsym(lib, "evPara");
    CHECK(algo && is && wave && low && cv && ev);
    CHECK(ev->eventNum == 0 && cv->fs == 0 && *wave == 0); /* zero at load */

    /* Zeroed memory leaves the flags byte 0, which selects frequency mode; that mode needs at
       least two bank entries with rising frequencies. */
    DevPara *dev = calloc(1, sizeof *dev);
    CHECK(dev);
    /* Equal bounds pin the mapped frequency to 150 Hz whatever the sharpness, which the transFreq
       check below relies on. */
    dev->transFreqLo = dev->transFreqHi = 150;
    dev->contFreqLo = dev->contFreqHi = 150;
    dev->transSharpHi = 1.0f;
    dev->transIntsyGain = 1.0f;
    dev->WaveNum = 2;
    dev->awaveFreq[0] = 150.0f;
    dev->awaveFreq[1] = 200.0f;
    for (int c = 0; c < 4; ++c) {
        for (int j = 0; j < 11; ++j) dev->limitTable[c][j] = 1.0f;
        /* One cycle of 150 Hz at 24000 Hz is 24000 / 150 = 160 samples. */
        dev->awaveLen[c][0] = 160.0f;
        for (int n = 0; n < 160; ++n) {
            dev->awaveBank[c][0][n] = 0.1f * sinf(6.2831853f * 150.0f * (float)n / 24000.0f);
        }
    }
    /* Umax is small so that the wave's peak exceeds it and normalisation brings the output to the
       0.95 ceiling. Fields not named are zero, which keeps the force factor constant. */
    LmpPara motor = {.mass = 1.0f, .F0 = 170.0f, .dampF = 10.0f, .Re = 8.0f, .X_limit = 100.0f,
                     .Bl = 1.0f, .Umax = 0.05f};
    int32_t events[9] = {10, 0, 0, 100, 0, 0, 0, 0, 0}; /* a click at 10 ms */
    HapSlicePara clip = {.events = events, .eventNum = 1, .totalTime = 100, .fs = 24000};
    const int64_t len = Vib_MoveX_OutputLength(&clip);
    CHECK(len == 2389);
    /* Rendering adds to what the buffer holds, so it has to start at zero. */
    float *out = calloc((size_t)len, sizeof *out);
    CHECK(out);

    algo(&clip, dev, &motor, out);

    float peak = 0.0f;
    for (int64_t i = 0; i < len; ++i) peak = fmaxf(peak, fabsf(out[i]));
    CHECK(sawBanner && !wrongPriorityOrTag && lines > 10);
    CHECK(fabsf(peak - 0.95f) < 1e-6f);
    CHECK(is->transFreq == 150.0f && *wave == 0 && *low == 0 && cv->fs == 24000);
    CHECK(ev->eventNum == 1);
    free(out);
    free(dev);
    /* The pointers from dlsym die with the library, so the exported state is read before this. */
    dlclose(lib);
    puts("ok");
    return 0;
}
