#include "toolkit/clip/clip.h"

#include <quorvantelix.h>

#include <algorithm>

namespace qvx_toolkit {

bool isContinuousType(int32_t type) {
    // The renderer's rule on the converted type: above 1e-6 and below 2.
    return type >= 1 && type < 2;
}

std::vector<int> eventFileNumbers(const Clip &clip) {
    std::vector<int> byFile(clip.events.size());
    for (std::size_t i = 0; i < byFile.size(); ++i) byFile[i] = static_cast<int>(i);
    std::stable_sort(byFile.begin(), byFile.end(), [&](int x, int y) {
        return clip.events[static_cast<std::size_t>(x)].fileIndex <
               clip.events[static_cast<std::size_t>(y)].fileIndex;
    });
    std::vector<int> number(byFile.size());
    for (std::size_t k = 0; k < byFile.size(); ++k) number[static_cast<std::size_t>(byFile[k])] = static_cast<int>(k);
    return number;
}

int64_t eventEndMs(const ClipEvent &e) {
    if (e.type < 2 && !isContinuousType(e.type)) {
        return static_cast<int64_t>(e.start) + 40;
    }
    return static_cast<int64_t>(e.start) + e.duration;
}

int64_t clipLengthForEvents(const Clip &clip) {
    // Starting from 0, a clip without events gets a length of 1; a lone transient at 100 ms gives
    // 140 + 1 = 141.
    int64_t end = 0;
    for (const auto &e : clip.events) end = std::max(end, eventEndMs(e));
    return end + 1;
}

int64_t outputSampleCount(const Clip &clip) {
    if (!clip.events.empty() && clip.events[0].type == kTypeFixedWave) return QVX_FIXED_WAVE_LEN;
    return Vib_MoveX_ClipLength(clip.totalTime, clip.fs);
}

std::optional<double> curveValueAt(const std::vector<Curve> &curves, double ms) {
    std::optional<double> value;
    for (const Curve &c : curves) {
        // The first and last times themselves lie outside. Between points (0, 100) and (10, 50), 5
        // ms gives 100 + 0.5 * -50 = 75.
        if (c.size() < 2 || !(c.front().time < ms && ms < c.back().time)) continue;
        for (std::size_t i = 1; i < c.size(); ++i) {
            if (ms <= c[i].time) {
                const double along = (ms - c[i - 1].time) / (c[i].time - c[i - 1].time);
                value = c[i - 1].value + along * (c[i].value - c[i - 1].value);
                // Leaves the inner loop only, so a later curve that holds this time overwrites the
                // value.
                break;
            }
        }
    }
    return value;
}

}  // namespace qvx_toolkit
