// Small pieces shared by the importers of formats written in seconds and
// fractions.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <string>

namespace qvx_cli {

inline int32_t secondsToMs(double s) { return static_cast<int32_t>(std::lround(s * 1000.0)); }
inline int32_t fractionToPercent(double v) { return static_cast<int32_t>(std::lround(v * 100.0)); }

// Things without an equivalent, counted by name, reported in one warning.
class SkipList {
public:
    void add(const std::string& what) { ++counts_[what]; }
    bool empty() const { return counts_.empty(); }
    std::string warning(const std::string& path) const {
        std::string w = path + ": skipped, no equivalent in this library: ";
        bool first = true;
        for (const auto& [name, n] : counts_) {
            if (!first) w += ", ";
            first = false;
            w += name + (n > 1 ? " (" + std::to_string(n) + ")" : "");
        }
        return w;
    }

private:
    std::map<std::string, int> counts_;
};

}  // namespace qvx_cli
