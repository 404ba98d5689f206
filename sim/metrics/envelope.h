// The envelope of an oscillating signal: the magnitude of its analytic
// signal, sqrt(x^2 + H(x)^2) with H the Hilbert transform. For the response
// of a resonant actuator, a carrier near its resonance under a slower
// envelope, it traces the carrier's peaks without the ripple of a
// peak-follower and without the half-cycle lag of a peak-hold.
#ifndef QVX_SIM_METRICS_ENVELOPE_H
#define QVX_SIM_METRICS_ENVELOPE_H

#include <vector>

namespace qvx_sim {

// One value per input sample. The signal is zero-padded to at least twice
// its length before the transform, so its start and end do not wrap into
// each other; a long one is taken by overlapping blocks, to the same figures
// within about 1e-6 of its peak, in buffers of a fixed size. Thread-safe: FFTW's planner is taken under a lock of its own.
std::vector<double> hilbertEnvelope(const std::vector<float> &signal);

}  // namespace qvx_sim

#endif
