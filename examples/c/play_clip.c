/*
 * A complete host of the library, in C (it compiles as C++ too): it loads a
 * device profile and a motor record, renders a clip made of a swelling buzz
 * and a click, reads from the library's log whether the call was refused or
 * its walk ended early, and writes the drive as a 32-bit float WAV file.
 *
 *   play_clip PROFILE.bin MOTOR.bin OUT.wav [TOTAL_MS]
 *
 * The profile and motor are the binary blocks a device loads; make them from
 * the readable examples with the command-line tool:
 *
 *   quorvantelix profile build examples/default_profile.json -o profile.bin
 *   quorvantelix motor build examples/default_motor.json -o motor.bin
 *
 * TOTAL_MS (default 400) is the clip length: 50000 shows a refused call.
 * Exit status: 0 rendered, 1 refused or failed.
 */
#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <quorvantelix.h>

/* ---- The log: the only place the library says how a call went. ---- */

#define LOG_LINES 512
#define LOG_LINE_LEN 256

static char logLines[LOG_LINES][LOG_LINE_LEN];
static int logCount;

/* The library calls this for every line; defining it in the host takes the
   lines that would otherwise go to the system log. It must be callable from
   C, hence the linkage when this file is compiled as C++. */
#ifdef __cplusplus
extern "C"
#endif
int __android_log_print(int prio, const char *tag, const char *fmt, ...) {
    va_list args;
    (void)prio;
    (void)tag; /* always QVX_LOG_PRIORITY and QVX_LOG_TAG */
    if (logCount == LOG_LINES) return 0;
    va_start(args, fmt);
    vsnprintf(logLines[logCount], LOG_LINE_LEN, fmt, args);
    va_end(args);
    ++logCount;
    return 1;
}

static const char *lastLogLine(void) { return logCount > 0 ? logLines[logCount - 1] : ""; }

/* A call that rendered ends with "Out Algo" (or, on the fixed-wave path,
   with the line saying so); a refused one stops after the banner with its
   reason. */
static int callWasRefused(void) {
    return strcmp(lastLogLine(), "Out Algo") != 0 &&
           strcmp(lastLogLine(), "into continuous sharpness -1 or totalTime > 2.1s") != 0;
}

/* The line before "Out Calc" says why a walk ended early, if it did. */
static const char *walkEndReason(void) {
    int i;
    for (i = 1; i < logCount; ++i) {
        if (strcmp(logLines[i], "Out Calc") != 0) continue;
        if (strcmp(logLines[i - 1], "evS + evD > totalTimeLen") == 0 ||
            strcmp(logLines[i - 1], "transient (evSPoint + AwaveLen) > totalTimeLen") == 0 ||
            strcmp(logLines[i - 1], "duration < 1T or evS + evD > totalTimeLen") == 0 ||
            strstr(logLines[i - 1], "walk ended") != NULL) {
            return logLines[i - 1];
        }
    }
    return NULL;
}

/* ---- Files ---- */

/* Reads exactly `size` bytes: a file of another length is not the record. */
static int readRecord(const char *path, void *record, size_t size) {
    unsigned char extra;
    FILE *f = fopen(path, "rb");
    int ok;
    if (!f) {
        perror(path);
        return 0;
    }
    ok = fread(record, 1, size, f) == size && fread(&extra, 1, 1, f) == 0;
    fclose(f);
    if (!ok) fprintf(stderr, "%s: not a record of %lu bytes\n", path, (unsigned long)size);
    return ok;
}

static void putLittleEndian(unsigned char *at, uint32_t value, int bytes) {
    int i;
    for (i = 0; i < bytes; ++i) at[i] = (unsigned char)(value >> (8 * i));
}

/* A mono WAV of 32-bit float samples (format 3), the samples as the library
   wrote them: fractions of Umax. Assumes a little-endian host, as the
   records themselves do. */
static int writeWav(const char *path, const float *samples, int64_t count, int32_t rate) {
    unsigned char header[44];
    const uint32_t dataBytes = (uint32_t)count * 4u;
    FILE *f = fopen(path, "wb");
    int ok;
    if (!f) {
        perror(path);
        return 0;
    }
    memcpy(header, "RIFF", 4);
    putLittleEndian(header + 4, 36u + dataBytes, 4);
    memcpy(header + 8, "WAVEfmt ", 8);
    putLittleEndian(header + 16, 16, 4);            /* fmt chunk size */
    putLittleEndian(header + 20, 3, 2);             /* IEEE float */
    putLittleEndian(header + 22, 1, 2);             /* mono */
    putLittleEndian(header + 24, (uint32_t)rate, 4);
    putLittleEndian(header + 28, (uint32_t)rate * 4u, 4);
    putLittleEndian(header + 32, 4, 2);             /* bytes per frame */
    putLittleEndian(header + 34, 32, 2);            /* bits per sample */
    memcpy(header + 36, "data", 4);
    putLittleEndian(header + 40, dataBytes, 4);
    ok = fwrite(header, 1, sizeof header, f) == sizeof header &&
         fwrite(samples, 4, (size_t)count, f) == (size_t)count;
    ok = fclose(f) == 0 && ok;
    if (!ok) fprintf(stderr, "%s: cannot write\n", path);
    return ok;
}

/* ---- The clip ---- */

static void setEvent(int32_t *words, int32_t start, int32_t type, int32_t duration,
                     int32_t intensity, int32_t sharpness) {
    memset(words, 0, QVX_EVENT_WORDS * sizeof *words); /* words 5 to 8 are spare */
    words[QVX_EVENT_START] = start;         /* ms */
    words[QVX_EVENT_TYPE] = type;
    words[QVX_EVENT_DURATION] = duration;   /* ms */
    words[QVX_EVENT_INTENSITY] = intensity; /* percent, -100 to 100 */
    words[QVX_EVENT_SHARPNESS] = sharpness; /* percent */
}

int main(int argc, char **argv) {
    /* The profile is 176 KB: static, not on the stack. */
    static DevPara profile;
    LmpPara motor;
    int32_t events[2 * QVX_EVENT_WORDS];
    /* One intensity curve of three points; the other 61 slots stay 0, which
       ends the curve (its times must rise). */
    int32_t curveTime[QVX_CURVE_SLOTS] = {0, 200, 320};
    int32_t curveValue[QVX_CURVE_SLOTS] = {20, 100, 100};
    HapSlicePara clip;
    float *out;
    int64_t length, i;
    float peak = 0.0f;
    const char *reason;

    if (argc < 4 || argc > 5) {
        fprintf(stderr, "usage: %s PROFILE.bin MOTOR.bin OUT.wav [TOTAL_MS]\n", argv[0]);
        return 1;
    }
    if (!readRecord(argv[1], &profile, sizeof profile)) return 1;
    if (!readRecord(argv[2], &motor, sizeof motor)) return 1;

    /* A 300 ms buzz whose intensity swells from 20 % to full under the curve
       (curves act on continuous events only), then a 6 ms click, class 1. */
    setEvent(events, 10, QVX_EVENT_CONTINUOUS, 300, 80, 50);
    setEvent(events + QVX_EVENT_WORDS, 340, QVX_EVENT_TRANSIENT, 6, 100, 70);

    memset(&clip, 0, sizeof clip);
    clip.events = events;
    clip.eventNum = 2;
    clip.intsyCurveNum = 1;
    clip.intsyCurveTime = curveTime;
    clip.intsyCurveValue = curveValue;
    clip.totalTime = argc == 5 ? atoi(argv[4]) : 400; /* ms; the click spans 40 ms */
    clip.fs = 24000;                                  /* Hz */

    /* Zero-filled and as long as the call may write. */
    length = Vib_MoveX_OutputLength(&clip);
    out = (float *)calloc(length > 0 ? (size_t)length : 1, sizeof *out);
    if (!out) {
        fprintf(stderr, "out of memory\n");
        return 1;
    }
    Vib_MoveX_Algo(&clip, &profile, &motor, out);

    if (callWasRefused()) {
        fprintf(stderr, "refused: %s\n", lastLogLine());
        free(out);
        return 1;
    }
    reason = walkEndReason();
    if (reason) printf("walk ended early: %s\n", reason);
    for (i = 0; i < length; ++i) {
        if (fabsf(out[i]) > peak) peak = fabsf(out[i]);
    }
    printf("%lld samples at %d Hz, peak %.4f of Umax (%.3f V)\n", (long long)length, clip.fs,
           (double)peak, (double)(peak * motor.Umax));
    if (!writeWav(argv[3], out, length, clip.fs)) {
        free(out);
        return 1;
    }
    free(out);
    return 0;
}
