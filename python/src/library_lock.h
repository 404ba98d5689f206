// The library is not re-entrant: its exported objects are its working state,
// and the tool's log capture and the simulator's FFT planning are process-wide
// too. Every call into any of them takes this one lock, after releasing the
// GIL, so other Python threads run while one renders and no two renders meet.
#pragma once

#include <pybind11/pybind11.h>
#include <quorvantelix.h>

#include <mutex>
#include <utility>

namespace qvx_python {

std::mutex &engineMutex();

// Runs `work` without the GIL and with the lock held; `work` must not touch
// Python objects.
template <class Work>
auto withEngine(Work &&work) {
    pybind11::gil_scoped_release noGil;
    std::lock_guard<std::mutex> lock(engineMutex());
    return std::forward<Work>(work)();
}

// The exported objects as a call left them (their pointer fields excepted:
// they are stale after a call). Read under the lock, right after the call.
struct ExportedState {
    EvPara evPara;
    CvPara cvPara;
    RealIS realIS;
    int32_t isAWave;
    uint8_t isLowSampleRate;
};

ExportedState readExportedState();

// {"evPara": {...}, "cvPara": {...}, "realIS": {...}, "isAWave": n, "isLowSampleRate": n}
pybind11::dict exportedStateDict(const ExportedState &s);

}  // namespace qvx_python
