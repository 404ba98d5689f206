#include "toolkit/audio/channel_mix.h"

#include <algorithm>
#include <cmath>

namespace qvx_toolkit {

ChannelMix mixChannels(const float *interleaved, std::size_t frames, std::size_t channels) {
    ChannelMix mix;
    mix.weights.assign(channels, channels > 0 ? 1.0 / static_cast<double>(channels) : 0.0);
    mix.samples.assign(frames, 0.0f);
    if (channels == 0 || frames == 0) return mix;
    if (channels == 1) {
        std::copy(interleaved, interleaved + frames, mix.samples.begin());
        return mix;
    }
    // The covariance from at most about 5e7 products: every frame of a
    // stereo minute, every few of many channels.
    const std::size_t stride = std::max<std::size_t>(1, frames * channels * channels / 50000000);
    std::vector<double> mean(channels, 0.0), cov(channels * channels, 0.0);
    std::size_t used = 0;
    for (std::size_t f = 0; f < frames; f += stride, ++used) {
        for (std::size_t c = 0; c < channels; ++c) mean[c] += interleaved[f * channels + c];
    }
    for (double &m : mean) m /= static_cast<double>(used);
    for (std::size_t f = 0; f < frames; f += stride) {
        const float *x = interleaved + f * channels;
        for (std::size_t a = 0; a < channels; ++a) {
            const double xa = x[a] - mean[a];
            for (std::size_t b = a; b < channels; ++b) cov[a * channels + b] += xa * (x[b] - mean[b]);
        }
    }
    for (std::size_t a = 0; a < channels; ++a) {
        for (std::size_t b = 0; b < a; ++b) cov[a * channels + b] = cov[b * channels + a];
    }
    std::size_t loudest = 0;
    for (std::size_t c = 1; c < channels; ++c) {
        if (cov[c * channels + c] > cov[loudest * channels + loudest]) loudest = c;
    }
    // Power iteration from the loudest channel: like channels converge at
    // once, and a start orthogonal to the component cannot happen.
    std::vector<double> v(channels, 0.0), next(channels);
    v[loudest] = 1.0;
    if (cov[loudest * channels + loudest] > 0) {
        for (int iteration = 0; iteration < 100; ++iteration) {
            double norm = 0;
            for (std::size_t a = 0; a < channels; ++a) {
                double sum = 0;
                for (std::size_t b = 0; b < channels; ++b) sum += cov[a * channels + b] * v[b];
                next[a] = sum;
                norm += sum * sum;
            }
            norm = std::sqrt(norm);
            if (!(norm > 0)) break;
            double change = 0;
            for (std::size_t a = 0; a < channels; ++a) {
                change = std::max(change, std::fabs(next[a] / norm - v[a]));
                v[a] = next[a] / norm;
            }
            if (change < 1e-12) break;
        }
        double total = 0;
        for (double w : v) total += std::fabs(w);
        const double sign = v[loudest] < 0 ? -1.0 : 1.0;
        for (std::size_t c = 0; c < channels; ++c) mix.weights[c] = sign * v[c] / total;
    }
    for (std::size_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (std::size_t c = 0; c < channels; ++c) sum += mix.weights[c] * interleaved[f * channels + c];
        mix.samples[f] = static_cast<float>(sum);
    }
    return mix;
}

}  // namespace qvx_toolkit
