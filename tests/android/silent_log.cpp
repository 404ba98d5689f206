// The library's log lines bind to this definition in the test executable
// (exported), so the measurement renders stay off the platform log.
extern "C" int __android_log_print(int, const char *, const char *, ...) { return 0; }
