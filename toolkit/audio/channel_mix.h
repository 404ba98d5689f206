// Several channels to the one the analysis hears, without losing what they
// share: opposite-phase channels (a stereo effect, a wiring slip) cancel in
// a plain mean, but not in their principal component.
#pragma once

#include <cstddef>
#include <vector>

namespace qvx_toolkit {

struct ChannelMix {
    std::vector<float> samples;  // one channel, full scale 1
    std::vector<double> weights; // per channel; the mean of like channels is 1/n each
};

// `interleaved`: `frames` frames of `channels` samples. The weights are the
// channels' principal component (of their covariance), scaled so that their
// magnitudes sum to 1 and signed so that the loudest channel counts
// positively: like channels mix to their mean, opposite ones to either.
ChannelMix mixChannels(const float *interleaved, std::size_t frames, std::size_t channels);

}  // namespace qvx_toolkit
