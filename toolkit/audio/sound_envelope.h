// The sound's instantaneous energy, from its analytic signal: a steady tone
// of any pitch has a flat envelope, so the level curves need no smoothing
// to hide a low tone's ripple.
#pragma once

#include <vector>

namespace qvx_toolkit {

// x(t)^2 + H[x](t)^2 per sample (H the Hilbert transform, by FFTW): twice
// the local mean square, so that its mean over a stretch is twice the
// stretch's mean square. The sound's mean (DC) carries no energy here.
std::vector<float> analyticEnergy(const std::vector<float> &samples);

}  // namespace qvx_toolkit
