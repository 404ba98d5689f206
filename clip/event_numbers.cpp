#include "clip/event_numbers.h"

#include <algorithm>
#include <cstddef>

namespace qvx_clip {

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

}  // namespace qvx_clip
