/* liblog's print entry for hosts without Android's logger: one line per call
 * on stderr, as "<priority letter>/<tag>: <message>". */
#include <stdarg.h>
#include <stdio.h>

int __android_log_print(int prio, const char *tag, const char *fmt, ...) {
    static const char letters[] = "??VDIWEFS";
    char letter = (prio >= 0 && prio < (int)sizeof(letters) - 1) ? letters[prio] : '?';
    va_list args;
    va_start(args, fmt);
    int written = fprintf(stderr, "%c/%s: ", letter, tag ? tag : "");
    written += vfprintf(stderr, fmt, args);
    fputc('\n', stderr);
    va_end(args);
    return written + 1;
}
