#include "toolkit/formats/unsupported_keys.h"

#include <vector>

#include "toolkit/clip/counted.h"
#include "toolkit/clip/json_value_path.h"

namespace qvx_toolkit {

namespace {

// What each key asks for that the clip will not do here.
const char *unsupportedMeaning(const std::string &key) {
    // The name alone is matched, not the value; a null result tells collect that there is nothing
    // to report.
    if (key == "Loop" || key == "LoopCount" || key == "EventLoopEnabled") {
        return "looping: the clip plays once";
    }
    if (key == "EventWaveformPath") return "an audio file: not played";
    return nullptr;
}

void collect(const json &v, const std::string &where, std::vector<std::string> &found) {
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string at = childPath(where, it.key());
            if (const char *meaning = unsupportedMeaning(it.key())) {
                found.push_back(at + " (" + meaning + ")");
            }
            // The walk goes on below a reported key as well, so one nested inside another is still
            // found.
            collect(it.value(), at, found);
        }
    } else if (v.is_array()) {
        for (std::size_t i = 0; i < v.size(); ++i) collect(v[i], childPath(where, i), found);
    }
}

// "a, b, c and 4 more", paths without the file's prefix.
std::string listed(const std::vector<std::string> &items, const std::string &prefix) {
    // Eight items give the first six, then "and 2 more".
    constexpr std::size_t kListed = 6;
    std::string out;
    for (std::size_t i = 0; i < items.size() && i < kListed; ++i) {
        std::string item = items[i];
        if (item.compare(0, prefix.size(), prefix) == 0) item = item.substr(prefix.size());
        out += (i > 0 ? ", " : "") + item;
    }
    if (items.size() > kListed) out += " and " + std::to_string(items.size() - kListed) + " more";
    return out;
}

}  // namespace

void warnUnsupportedKeys(const json &doc, const std::string &path, ImportReport &report) {
    const std::string prefix = path + ": ";
    std::vector<std::string> found;
    // The prefix serves as the root of each path, which lets listed cut it off again.
    collect(doc, prefix, found);
    if (found.empty()) return;
    report.warnings.push_back(prefix + "ignored, no equivalent in this library: " +
                              listed(found, prefix));
}

void warnDuplicateKeys(const std::string &text, const std::string &path, ImportReport &report) {
    const std::string prefix = path + ": ";
    const std::vector<std::string> duplicates = findDuplicateKeys(text, prefix);
    if (duplicates.empty()) return;
    report.warnings.push_back(prefix + counted(static_cast<long long>(duplicates.size()), "key") +
                              " written twice in one object, the last value used: " +
                              listed(duplicates, prefix));
}

}  // namespace qvx_toolkit
