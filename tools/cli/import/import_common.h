// Small pieces shared by the importers of formats written in seconds and
// fractions.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "common/input_error.h"
#include "common/json_input.h"

namespace qvx_cli {

// A clip-time limit far past the longest clip; it only keeps the conversion
// to whole milliseconds inside 32 bits. The clip length check comes later.
constexpr double kMaxSeconds = 1.0e6;

inline int32_t secondsToMs(double s) { return static_cast<int32_t>(std::lround(s * 1000.0)); }
inline int32_t fractionToPercent(double v) { return static_cast<int32_t>(std::lround(v * 100.0)); }

// Times of a list of points (breakpoints, control points) must not go back.
inline void requireNotBefore(double t, double previous, const std::string &where,
                             const char *what) {
    if (t < previous) {
        throw InputError(where + ": " + formatNumber(t) + " lies before the previous " + what +
                         "'s " + formatNumber(previous) + "; " + what + " times must not decrease");
    }
}

// Things without an equivalent, counted by name, reported in one warning.
class SkipList {
  public:
    void add(const std::string &what) { ++counts_[what]; }
    bool empty() const { return counts_.empty(); }
    std::string warning(const std::string &path) const {
        std::string w = path + ": skipped, no equivalent in this library: ";
        bool first = true;
        for (const auto &[name, n] : counts_) {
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
