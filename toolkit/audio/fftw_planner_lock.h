// FFTW's planner keeps process-wide state and is not re-entrant; aubio plans
// through the same single-precision library. Every plan made or destroyed by
// the audio analysis (aubio objects included) holds this lock, so that two
// threads of a host may analyse sounds at once.
#pragma once

#include <mutex>

namespace qvx_toolkit {

std::mutex &fftwPlannerLock();

}  // namespace qvx_toolkit
