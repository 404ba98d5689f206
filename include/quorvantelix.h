/*
 * Quorvantelix: drive signal of a linear resonant actuator for one haptic clip.
 *
 * A host fills a HapSlicePara (the clip), a DevPara (the device profile), an
 * LmpPara (the motor record) and a zero-filled float buffer, then calls
 * Vib_MoveX_Algo. The library reports every stage through the Android log
 * (priority 6, tag "Quorvantelix") and returns no status.
 *
 * Every record below is a plain aggregate laid out in declaration order with
 * natural alignment; the checks at the end of this header pin the layout the
 * device side relies on, so a mismatch fails at compile time rather than at
 * run time on a phone.
 */
#ifndef QUORVANTELIX_H
#define QUORVANTELIX_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define QVX_EXPORT
#else
#define QVX_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Clip description, owned by the caller. Curves take 64 slots each. */
typedef struct HapSlicePara {
    int32_t *events;          /* eventNum groups of 9 words: start ms, type, duration ms,
                                 intensity %, sharpness %, 4 spare words */
    int32_t eventNum;
    int32_t intsyCurveNum;
    int32_t sharpCurveNum;
    int32_t *intsyCurveTime;  /* ms, point k of curve c at 64*c + k */
    int32_t *intsyCurveValue; /* percent, factor of intensity */
    int32_t *sharpCurveTime;  /* ms */
    int32_t *sharpCurveValue; /* percent, offset added to sharpness */
    int32_t totalTime;        /* clip length, ms, 1 to 40100 */
    int32_t fs;               /* output sample rate, Hz */
} HapSlicePara;

/* Motor record: eleven floats. Words 5 and 9 are unused place holders. */
typedef struct LmpPara {
    float mass;    /* moving mass, grams */
    float F0;      /* resonance, Hz */
    float dampF;   /* frequency setting the damping term */
    float Re;      /* coil resistance */
    float X_limit; /* peak limit of transient normalisation */
    float unused5;
    float Bl;      /* force-factor scale */
    float blX0;    /* force-factor offset term */
    float blK;     /* force-factor quadratic coefficient */
    float unused9;
    float Umax;    /* maximum drive amplitude */
} LmpPara;

#define QVX_WAVE_CLASSES 4
#define QVX_BANK_SIZE 11
#define QVX_BANK_WAVE_LEN 1000
#define QVX_CURVE_SLOTS 64

#define QVX_MIN_TOTAL_TIME 1      /* ms: clip lengths outside these bounds are refused */
#define QVX_MAX_TOTAL_TIME 40100  /* ms */
#define QVX_FIXED_WAVE_CODE 10000 /* type code of a first event: the fixed-wave path */
#define QVX_FIXED_WAVE_LEN 36000  /* samples the fixed-wave path writes */

/* Device profile: 44124 little-endian 32-bit words (176496 bytes). */
typedef struct DevPara {
    int32_t transFreqLo;
    int32_t transFreqHi;
    int32_t contFreqLo;
    int32_t contFreqHi;
    uint8_t flags;            /* bit 0: bankMode */
    uint8_t flagsUnused[3];
    float transSharpHi;
    float transSharpLo;
    float contSharpHi;
    float contSharpLo;
    float transIntsyGain;
    float transIntsyExp;
    float contIntsyGain;
    float contIntsyExp;
    int32_t WaveNum;
    float limitTable[QVX_WAVE_CLASSES][QVX_BANK_SIZE];
    float contGainTable[QVX_BANK_SIZE];
    float awaveBank[QVX_WAVE_CLASSES][QVX_BANK_SIZE][QVX_BANK_WAVE_LEN]; /* 24000 Hz */
    float awaveLen[QVX_WAVE_CLASSES][QVX_BANK_SIZE];
    float awaveFreq[QVX_BANK_SIZE];
} DevPara;

/* One converted event: seconds, fractions. */
typedef struct HapEvent {
    float start;
    float type;
    float duration;
    float intensity;
    float sharpness;
    float spare[4];
} HapEvent;

typedef struct EvPara {
    HapEvent *events; /* valid only during a call */
    int32_t eventNum;
} EvPara;

typedef struct CvPara {
    int32_t intsyCurveNum;
    int32_t sharpCurveNum;
    float *intsyTime;  /* valid only during a call */
    float *intsyValue;
    float *sharpTime;
    float *sharpValue;
    float totalTime;   /* s */
    int32_t fs;        /* processing rate of continuous synthesis */
} CvPara;

/* Synthesis parameters of the event being rendered. */
typedef struct RealIS {
    float transFreq;
    float transAmp;
    float limit;
    float contFreq;
    float contAmp;
    float contGain;
    float intensity;
    float sharpness;
} RealIS;

/* Working state of the last call; zero when the library is loaded. */
extern QVX_EXPORT EvPara evPara;
extern QVX_EXPORT CvPara cvPara;
extern QVX_EXPORT RealIS realIS;
extern QVX_EXPORT int32_t isAWave;
extern QVX_EXPORT uint8_t isLowSampleRate;

/*
 * Render one clip into out, which holds Vib_MoveX_OutputLength(hapSlicePara)
 * samples, zero-filled. Not re-entrant: one call at a time per process.
 */
QVX_EXPORT void Vib_MoveX_Algo(const HapSlicePara *hapSlicePara, const DevPara *devPara,
                               const LmpPara *LMP, float *out);

/*
 * Clip length in output samples, ceil((totalTime/1000 - 0.0005) * fs), with
 * the milliseconds divided in single precision and the rest in double: the
 * call's own arithmetic, so a host compiles it without fast-math. 0 when not
 * positive. Free of libm, so a host needs nothing but this header.
 */
static inline int64_t Vib_MoveX_ClipLength(int32_t totalTime, int32_t fs) {
    const float seconds = (float)totalTime / 1000.0f;
    const double samples = ((double)seconds - 0.0005) * (double)fs;
    /* Below 2^53 in magnitude: the conversion is exact and truncates, so one
       step up where it cut a fraction gives the ceiling. */
    int64_t whole = (int64_t)samples;
    if ((double)whole < samples) ++whole;
    return whole > 0 ? whole : 0;
}

/* Samples a call may write into out: what a host allocates for the clip. */
static inline int64_t Vib_MoveX_OutputLength(const HapSlicePara *hapSlicePara) {
    if (hapSlicePara->eventNum >= 1 && hapSlicePara->events[1] == QVX_FIXED_WAVE_CODE) {
        return QVX_FIXED_WAVE_LEN;
    }
    return Vib_MoveX_ClipLength(hapSlicePara->totalTime, hapSlicePara->fs);
}

#ifdef __cplusplus
} /* extern "C" */
#endif

/* Layout checks: the word positions of the device profile are binding. */
#ifdef __cplusplus
#define QVX_LAYOUT_CHECK(cond, msg) static_assert(cond, msg)
#else
#define QVX_LAYOUT_CHECK(cond, msg) _Static_assert(cond, msg)
#endif
#define QVX_WORD_AT(type, field, word) \
    QVX_LAYOUT_CHECK(offsetof(type, field) == 4 * (word), #type "." #field " must sit at word " #word)

QVX_LAYOUT_CHECK(sizeof(float) == 4 && sizeof(void *) == 8, "a 64-bit platform with 32-bit floats");
QVX_LAYOUT_CHECK(sizeof(HapSlicePara) == 64, "HapSlicePara size");
QVX_LAYOUT_CHECK(offsetof(HapSlicePara, intsyCurveTime) == 24, "HapSlicePara pointer alignment");
QVX_LAYOUT_CHECK(offsetof(HapSlicePara, sharpCurveValue) == 48, "HapSlicePara pointers");
QVX_LAYOUT_CHECK(offsetof(HapSlicePara, totalTime) == 56, "HapSlicePara.totalTime");
QVX_LAYOUT_CHECK(offsetof(HapSlicePara, fs) == 60, "HapSlicePara.fs");
QVX_LAYOUT_CHECK(sizeof(LmpPara) == 11 * 4, "LmpPara holds eleven floats");
QVX_WORD_AT(LmpPara, X_limit, 4);
QVX_WORD_AT(LmpPara, Bl, 6);
QVX_WORD_AT(LmpPara, Umax, 10);
QVX_LAYOUT_CHECK(sizeof(DevPara) == 44124 * 4, "DevPara holds 44124 words");
QVX_WORD_AT(DevPara, flags, 4);
QVX_WORD_AT(DevPara, transSharpHi, 5);
QVX_WORD_AT(DevPara, contIntsyExp, 12);
QVX_WORD_AT(DevPara, WaveNum, 13);
QVX_WORD_AT(DevPara, limitTable, 14);
QVX_WORD_AT(DevPara, contGainTable, 58);
QVX_WORD_AT(DevPara, awaveBank, 69);
QVX_WORD_AT(DevPara, awaveLen, 44069);
QVX_WORD_AT(DevPara, awaveFreq, 44113);
QVX_LAYOUT_CHECK(sizeof(HapEvent) == 9 * 4, "HapEvent holds nine floats");
QVX_LAYOUT_CHECK(sizeof(EvPara) == 16 && offsetof(EvPara, eventNum) == 8, "EvPara layout");
QVX_LAYOUT_CHECK(sizeof(CvPara) == 48, "CvPara size");
QVX_LAYOUT_CHECK(offsetof(CvPara, intsyTime) == 8, "CvPara pointer alignment");
QVX_LAYOUT_CHECK(offsetof(CvPara, totalTime) == 40 && offsetof(CvPara, fs) == 44, "CvPara tail");
QVX_LAYOUT_CHECK(sizeof(RealIS) == 8 * 4, "RealIS holds eight floats");
QVX_LAYOUT_CHECK(sizeof(isLowSampleRate) == 1, "isLowSampleRate is one byte");

#undef QVX_WORD_AT

#endif /* QUORVANTELIX_H */
