// Every line of the library goes to the platform log with one priority and
// one tag. The function comes from liblog (or from the host, which may define
// it to capture the lines); the library itself never defines it.
#ifndef QVX_CORE_LOG_H
#define QVX_CORE_LOG_H

extern "C" int __android_log_print(int prio, const char *tag, const char *fmt, ...)
    __attribute__((format(printf, 3, 4)));

namespace qvx {
constexpr int kLogPriority = 6;  // ANDROID_LOG_ERROR
constexpr const char *kLogTag = "Quorvantelix";
}  // namespace qvx

#define QVX_LOG(...) __android_log_print(::qvx::kLogPriority, ::qvx::kLogTag, __VA_ARGS__)

#endif
