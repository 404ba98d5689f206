/*
 * Holds the one mutex that withEngine locks, and copies the library's global state out by value
 * for a later conversion into a Python dict.
 */
#include "library_lock.h"

namespace py = pybind11;

namespace qvx_python {

std::mutex &engineMutex() {
    // Built on the first call, which C++ makes thread-safe, and shared by later callers.
    static std::mutex mutex;
    return mutex;
}

ExportedState readExportedState() { return {evPara, cvPara, realIS, isAWave, isLowSampleRate}; }

// Creates Python objects, so it needs the GIL and belongs outside withEngine, working on a copy
// taken inside it.
py::dict exportedStateDict(const ExportedState &s) {
    py::dict ev;
    ev["eventNum"] = s.evPara.eventNum;
    py::dict cv;
    cv["intsyCurveNum"] = s.cvPara.intsyCurveNum;
    cv["sharpCurveNum"] = s.cvPara.sharpCurveNum;
    cv["totalTime"] = s.cvPara.totalTime;
    cv["fs"] = s.cvPara.fs;
    py::dict is;
    is["transFreq"] = s.realIS.transFreq;
    is["transAmp"] = s.realIS.transAmp;
    is["limit"] = s.realIS.limit;
    is["contFreq"] = s.realIS.contFreq;
    is["contAmp"] = s.realIS.contAmp;
    is["contGain"] = s.realIS.contGain;
    is["intensity"] = s.realIS.intensity;
    is["sharpness"] = s.realIS.sharpness;
    py::dict state;
    state["evPara"] = ev;
    state["cvPara"] = cv;
    state["realIS"] = is;
    state["isAWave"] = s.isAWave;
    state["isLowSampleRate"] = static_cast<int>(s.isLowSampleRate);
    return state;
}

}  // namespace qvx_python
