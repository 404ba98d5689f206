// The benchmark host's platform log. The library's lines arrive here instead
// of liblog (the executable's definition is found first), so a benchmark
// chooses what a line costs.
#ifndef QVX_BENCH_LOG_SINK_H
#define QVX_BENCH_LOG_SINK_H

#include <string>
#include <vector>

namespace qvxbench {

enum class LogMode {
    kDiscard,  // return at once: the cost of the library's own work
    kFormat,   // vsnprintf into a stack buffer, as any real sink must at least do
    kCapture,  // keep every line (set-up and checks only, never timed)
};

void SetLogMode(LogMode mode);
const std::vector<std::string> &CapturedLines();
void ClearCapturedLines();

}  // namespace qvxbench

#endif
