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

std::vector<std::size_t> placesInFileOrder(const Clip &clip, std::size_t count) {
    const std::vector<int> number = eventFileNumbers(clip);
    std::vector<std::size_t> places(std::min(count, number.size()));
    for (std::size_t i = 0; i < places.size(); ++i) places[i] = i;
    std::sort(places.begin(), places.end(),
              [&](std::size_t a, std::size_t b) { return number[a] < number[b]; });
    return places;
}

}  // namespace qvx_clip
