#include "android/clip/service_clip.h"

namespace qvx_android {

std::size_t outputSamples(const Clip &clip) {
    return static_cast<std::size_t>(qvx_clip::outputSampleCount(clip));
}

}  // namespace qvx_android
