/*
 * Quorvantelix: drive signal of a linear resonant actuator for one haptic clip.
 *
 * A host fills a HapSlicePara (the clip), a DevPara (the device profile), an
 * LmpPara (the motor record) and a zero-filled float buffer of
 * Vib_MoveX_OutputLength(&clip) samples, then calls Vib_MoveX_Algo. The
 * output is the drive voltage as a fraction of the motor's Umax: multiply by
 * Umax for volts. A span whose drive reaches 0.95 Umax is scaled to a peak of
 * 0.95 (a transient's to 0.95 times its mapped intensity); weaker drive is
 * divided by Umax.
 *
 * Nothing is returned. The library reports every stage through the Android
 * log, __android_log_print(QVX_LOG_PRIORITY, QVX_LOG_TAG, ...), and a refused
 * call (a clip length outside QVX_MIN_TOTAL_TIME..QVX_MAX_TOTAL_TIME, a
 * negative count, a rate or profile it cannot use) only as log lines. A host
 * that needs to know defines __android_log_print itself; the library never
 * defines it. examples/c/play_clip.c is a complete host that does so.
 *
 * Units at this interface are whole milliseconds and percent (integers, in
 * the clip), and hertz, grams, ohms, volts, N/A and mm (floats, in the profile
 * and the motor record). Inside, the library works in seconds and fractions:
 * the working state exported below shows them in those units.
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

/* Every log line: priority 6 (error), this tag. */
#define QVX_LOG_PRIORITY 6
#define QVX_LOG_TAG "Quorvantelix"

#define QVX_WAVE_CLASSES 4
#define QVX_BANK_SIZE 11
#define QVX_BANK_WAVE_LEN 1000
#define QVX_BANK_RATE 24000 /* Hz: rate of the stored bank waves and of transient synthesis */
#define QVX_CURVE_SLOTS 64
#define QVX_TRANSIENT_SPAN_MS 40 /* ms of the clip a type 0 transient spans, whatever it plays */

#define QVX_MIN_TOTAL_TIME 1      /* ms: clip lengths outside these bounds are refused */
#define QVX_MAX_TOTAL_TIME 40100  /* ms */
#define QVX_FIXED_WAVE_CODE 10000 /* type code of a first event: the fixed-wave path */
#define QVX_FIXED_WAVE_LEN 36000  /* samples the fixed-wave path writes */

/*
 * One event is QVX_EVENT_WORDS int32 words; word QVX_EVENT_<NAME> of event e
 * is events[QVX_EVENT_WORDS * e + QVX_EVENT_<NAME>].
 *
 *   START      ms from the clip start, 0 or more (a negative start ends the walk).
 *   TYPE       QVX_EVENT_TRANSIENT or QVX_EVENT_CONTINUOUS. Any other code plays
 *              as a transient, except QVX_FIXED_WAVE_CODE on the first event: the
 *              fixed-wave path, QVX_FIXED_WAVE_LEN samples of silence.
 *   DURATION   ms. For a transient it picks the wave class, the row of the bank
 *              and of limitTable: 3 ms class 3, 4 ms class 2, 6 ms class 1, any
 *              other duration class 0 (always class 1 in bank mode). A type 0
 *              transient spans 40 ms of the clip whatever its duration. A
 *              continuous event plays for its duration, which must last at least
 *              one period of its mapped frequency, or the walk ends there.
 *   INTENSITY  percent, -100 to 100 (beyond is clamped, curves included). The
 *              sign is the drive's polarity: -50 plays at the level of 50 with
 *              the waveform inverted.
 *   SHARPNESS  percent, -100 to 100; only its magnitude counts (-40 maps as
 *              40). It picks the frequency through the profile (see DevPara).
 *   words 5 to 8: spare, never read; fill with 0.
 *
 * Events play in stored order and are not sorted. Overlapping events add,
 * and each event then smooths and rescales its whole span of out, so an event
 * also rescales what earlier events left there. The first event that does not
 * fit the clip (its span or wave runs past totalTime, a continuous event
 * shorter than one period) ends the walk: it and every later event add
 * nothing, and the log says why in the line before "Out Calc".
 */
#define QVX_EVENT_WORDS 9
#define QVX_EVENT_START 0
#define QVX_EVENT_TYPE 1
#define QVX_EVENT_DURATION 2
#define QVX_EVENT_INTENSITY 3
#define QVX_EVENT_SHARPNESS 4

#define QVX_EVENT_TRANSIENT 0  /* a click from the profile's bank of stored waves */
#define QVX_EVENT_CONTINUOUS 1 /* a sine sweep following the curves, faded in and out */

/*
 * Clip description, owned by the caller and read only during the call.
 *
 * Curves. Curve c of a kind takes QVX_CURVE_SLOTS (64) slots in both of its
 * arrays: point k at index 64*c + k. A curve's points are its leading run of
 * strictly rising times (the first time above -1000 ms; the first slot not
 * above its predecessor ends it, so trailing slots left at 0 end it), at
 * least two points. Times are ms on the clip's axis (0 = clip start), not
 * relative to an event. Curves are not attached to particular events: every
 * curve applies to every continuous event, at each period of its sweep, when
 * the period's clip time lies strictly between the curve's first and last
 * times (the value is interpolated linearly between points); where several
 * curves of one kind contain that time, the one with the highest index
 * decides. They never act on transients. An intensity curve's value is a
 * factor in percent (50 halves the event's intensity); a sharpness curve's
 * value is an offset in percent added to the event's sharpness; the results
 * are clamped to -100..100.
 *
 * Counts are 0 or more (negative counts are refused); there is no other
 * maximum than memory: the call allocates 36 bytes per event and 512 bytes
 * per curve for its own duration. An array whose count is 0 is never read and
 * may be NULL.
 */
typedef struct HapSlicePara {
    int32_t *events;          /* eventNum groups of QVX_EVENT_WORDS words (above) */
    int32_t eventNum;         /* number of events, 0 or more */
    int32_t intsyCurveNum;    /* number of intensity curves, 0 or more */
    int32_t sharpCurveNum;    /* number of sharpness curves, 0 or more */
    int32_t *intsyCurveTime;  /* ms on the clip's axis, 64 per curve, rising */
    int32_t *intsyCurveValue; /* percent, a factor of the event's intensity */
    int32_t *sharpCurveTime;  /* ms on the clip's axis, 64 per curve, rising */
    int32_t *sharpCurveValue; /* percent, an offset added to the event's sharpness */
    int32_t totalTime;        /* clip length, ms, QVX_MIN_TOTAL_TIME to QVX_MAX_TOTAL_TIME */
    int32_t fs;               /* output sample rate, Hz, positive (24000 is the native rate) */
} HapSlicePara;

/*
 * Motor record: the lumped model of the actuator, eleven floats, read only
 * during the call. The library turns each event's displacement x (mm; v and
 * a its first and second derivatives) into the voltage that produces it:
 *   u = (Re * F / B(x) + B(x) * v) / 1000 V,   F = m a + k x + c v,
 *   k = m (2 pi F0)^2,  c = m * 2 pi * dampF / 27.28753,
 *   B(x) = Bl * ((1 - blK/2 * x^2) - blK * blX0^2),   m = mass / 1000 kg.
 * Words 5 and 9 are unused place holders; fill them with 0.
 */
typedef struct LmpPara {
    float mass;    /* moving mass, g, positive (typically 0.5 to 3) */
    float F0;      /* mechanical resonance, Hz, positive */
    float dampF;   /* Hz: sets the damping; the mechanical Q is 27.28753 * F0 / dampF */
    float Re;      /* coil resistance, ohm, positive */
    float X_limit; /* V, positive: cap of a transient's drive peak, applied before the
                      normalisation; below 0.95 * Umax it keeps every transient under the
                      full 0.95 level, at or above it a full-level click reaches 0.95 */
    float unused5;
    float Bl;      /* force factor at rest, N/A (with blK = 0 it is flat) */
    float blX0;    /* mm: offset of the force-factor law, B(x) above */
    float blK;     /* 1/mm^2: curvature of the force-factor law; 0 for a flat force factor */
    float unused9;
    float Umax;    /* maximum drive amplitude, V peak, positive: the output is a fraction of it */
} LmpPara;

/*
 * Device profile: 44124 little-endian 32-bit words (176496 bytes), the file a
 * device loads, read only during the call. It maps an event's intensity and
 * sharpness onto the actuator:
 *
 *   mapped sharpness s = (SharpHi - SharpLo) * |sharpness| + SharpLo, where
 *     sharpness is a fraction (percent / 100);
 *   frequency = FreqLo * (FreqHi / FreqLo)^s, Hz, rounded to 0.01 Hz (s = 0
 *     gives FreqLo, s = 1 FreqHi, geometric in between);
 *   mapped intensity = IntsyGain * |intensity|^(1 - IntsyExp) (0 for
 *     magnitudes up to 1e-6), carrying the intensity's sign: a transient's
 *     level, and for a continuous event through the amplitude shape
 *     1 - cos(mapped intensity * pi / 2).
 *
 * A transient (trans* fields) plays the stored wave of its class at the bank
 * entry nearest that frequency, stretched to it (frequency mode), or, in bank
 * mode, the entry of its sharpness bin (WaveNum equal bins over s = 0..1)
 * played as stored; it is scaled by limitTable and normalised with the mapped
 * intensity as its level. A continuous event (cont* fields) is a sine sweep
 * whose frequency and amplitude follow the mapping period by period, its
 * amplitude times contGainTable at s.
 */
typedef struct DevPara {
    int32_t transFreqLo;      /* Hz, positive: transient frequency at mapped sharpness 0 */
    int32_t transFreqHi;      /* Hz, positive: transient frequency at mapped sharpness 1 */
    int32_t contFreqLo;       /* Hz, positive: continuous frequency at mapped sharpness 0 */
    int32_t contFreqHi;       /* Hz, positive: continuous frequency at mapped sharpness 1 */
    uint8_t flags;            /* bit 0: bankMode (no other bit is read) */
    uint8_t flagsUnused[3];   /* never read */
    float transSharpHi;       /* mapped transient sharpness at |sharpness| = 100 %, 0 to 1 */
    float transSharpLo;       /* mapped transient sharpness at sharpness 0, 0 to 1 */
    float contSharpHi;        /* mapped continuous sharpness at |sharpness| = 100 %, 0 to 1 */
    float contSharpLo;        /* mapped continuous sharpness at sharpness 0, 0 to 1 */
    float transIntsyGain;     /* gain of the transient intensity law (1: level 1 at 100 %) */
    float transIntsyExp;      /* exponent of the transient intensity law: level =
                                 gain * intensity^(1 - exp); 0 is linear */
    float contIntsyGain;      /* gain of the continuous intensity law */
    float contIntsyExp;       /* exponent of the continuous law, as transIntsyExp */
    int32_t WaveNum;          /* bank entries in use: 2 to 11, or 1 to 11 in bank mode */
    /* Transient scale per wave class [c] and sharpness grid point s = j/10
       (interpolated linearly in s), or bank entry [j] in bank mode: multiplies
       the stored wave, so with waves of peak 1 it is the peak displacement, mm. */
    float limitTable[QVX_WAVE_CLASSES][QVX_BANK_SIZE];
    /* Continuous gain at mapped sharpness j/10, interpolated linearly in s: a
       factor of the sweep's displacement amplitude, mm at full intensity. */
    float contGainTable[QVX_BANK_SIZE];
    /* Stored transient displacement waves per class [c] and bank entry [i],
       QVX_BANK_RATE samples per second, in mm (before the limitTable scale). */
    float awaveBank[QVX_WAVE_CLASSES][QVX_BANK_SIZE][QVX_BANK_WAVE_LEN];
    float awaveLen[QVX_WAVE_CLASSES][QVX_BANK_SIZE]; /* valid samples of each wave: a whole
                                                         number, 0 to 1000 */
    float awaveFreq[QVX_BANK_SIZE]; /* Hz: native frequency of the waves of entry i (all
                                       classes), rising over the first WaveNum entries and
                                       spanning transFreqLo..transFreqHi */
} DevPara;

/* One converted event: the raw words in seconds and fractions (ms / 1000,
   percent / 100, in single precision). */
typedef struct HapEvent {
    float start;     /* s */
    float type;      /* the type code, unscaled */
    float duration;  /* s */
    float intensity; /* fraction, -1 to 1 */
    float sharpness; /* fraction, -1 to 1 */
    float spare[4];  /* words 5 to 8 / 100, never read */
} HapEvent;

/* The events of the last call. */
typedef struct EvPara {
    HapEvent *events; /* valid only during a call: never dereference it afterwards */
    int32_t eventNum; /* copy of hapSlicePara.eventNum */
} EvPara;

/* The curves and rates of the last call. */
typedef struct CvPara {
    int32_t intsyCurveNum; /* copy of hapSlicePara.intsyCurveNum */
    int32_t sharpCurveNum; /* copy of hapSlicePara.sharpCurveNum */
    float *intsyTime;      /* s; valid only during a call, like the three below */
    float *intsyValue;     /* fraction, a factor */
    float *sharpTime;      /* s */
    float *sharpValue;     /* fraction, an offset */
    float totalTime;       /* clip length, s */
    int32_t fs;            /* Hz, processing rate of continuous synthesis: 24000, or 8000
                              for clips of 1100 ms or more */
} CvPara;

/* Synthesis parameters of the event being rendered; after a call, those of
   the last event rendered (transient fields from the last transient,
   continuous fields from the last continuous event). */
typedef struct RealIS {
    float transFreq; /* Hz, rounded to 0.01: target frequency of the last transient */
    float transAmp;  /* signed amplitude shape of the last transient, -1 to 1 for mapped
                        intensities up to 1 in magnitude; computed and kept, never used */
    float limit;     /* the last transient's limitTable value, the scale of its stored wave */
    float contFreq;  /* Hz, rounded to 0.01: frequency of the last continuous period */
    float contAmp;   /* signed displacement amplitude of the last continuous period,
                        contGain times the amplitude shape */
    float contGain;  /* the last continuous period's contGainTable value */
    float intensity; /* signed mapped intensity of the last event (the transient's level) */
    float sharpness; /* mapped sharpness s of the last event, the device's 0..1 range */
} RealIS;

/* Working state of the last call; zero when the library is loaded. A call
   the library refuses leaves all of it as it was; read it after a call, never
   during one, and never through the pointer fields. */
extern QVX_EXPORT EvPara evPara;
extern QVX_EXPORT CvPara cvPara;
extern QVX_EXPORT RealIS realIS;
extern QVX_EXPORT int32_t isAWave;         /* wave class of the last transient, 0 to 3 */
extern QVX_EXPORT uint8_t isLowSampleRate; /* 1 when fs is not 24000 or the clip lasts
                                              1100 ms or more, else 0 */

/*
 * Render one clip into out, which holds Vib_MoveX_OutputLength(hapSlicePara)
 * samples, zero-filled; out receives the drive as fractions of LMP->Umax
 * (scaled as the top of this header says). The records are read only during the call and no
 * reference to them is kept. Not re-entrant: one call at a time per process.
 * Nothing is returned: whether the call was refused, or its walk ended
 * early, is said in the log (see the top of this header).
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
    if (hapSlicePara->eventNum >= 1 && hapSlicePara->events != NULL &&
        hapSlicePara->events[1] == QVX_FIXED_WAVE_CODE) {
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
