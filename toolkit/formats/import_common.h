// Small pieces shared by the importers of formats written in seconds and
// fractions.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "toolkit/clip/counted.h"
#include "toolkit/clip/input_error.h"
#include "toolkit/clip/json_input.h"

namespace qvx_toolkit {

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

// Parameter values outside their range, as authoring tools write them now and
// then (an intensity of 1.0000001, a sharpness of -0.2): clamped into the
// range, and reported together in one warning.
class ClampList {
  public:
    // The number at `where` (InputError when it is not one), clamped into lo..hi.
    double clamp(const json &v, const std::string &where, double lo, double hi) {
        if (!v.is_number()) requireNumber(v, where, lo, hi);
        const double d = v.get<double>();
        if (d >= lo && d <= hi) return d;
        entries_.push_back({where, d, lo, hi});
        return d < lo ? lo : hi;
    }
    bool empty() const { return entries_.empty(); }
    std::string warning(const std::string &path) const {
        constexpr std::size_t kListed = 5;
        std::string w =
            path + ": " + counted(static_cast<long long>(entries_.size()), "parameter value") +
            " outside " + (entries_.size() == 1 ? "its" : "their") + " range clamped into it: ";
        const std::string prefix = path + ": ";
        for (std::size_t i = 0; i < entries_.size() && i < kListed; ++i) {
            const Entry &e = entries_[i];
            std::string where = e.where;
            if (where.compare(0, prefix.size(), prefix) == 0) where = where.substr(prefix.size());
            w += (i > 0 ? "; " : "") + where + " = " + formatNumber(e.value) + " to " +
                 formatNumber(e.value < e.lo ? e.lo : e.hi) + " (range " + formatNumber(e.lo) +
                 " to " + formatNumber(e.hi) + ")";
        }
        if (entries_.size() > kListed) {
            w += "; and " + std::to_string(entries_.size() - kListed) + " more";
        }
        return w;
    }

  private:
    struct Entry {
        std::string where;
        double value, lo, hi;
    };
    std::vector<Entry> entries_;
};

}  // namespace qvx_toolkit
