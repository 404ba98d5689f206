// A count with its noun, singular for one: "1 event", "3 events".
#pragma once

#include <string>

namespace qvx_toolkit {

// `plural` defaults to the singular with an "s".
inline std::string counted(long long n, const std::string &singular,
                           const std::string &plural = "") {
    return std::to_string(n) + " " + (n == 1 ? singular : plural.empty() ? singular + "s" : plural);
}

}  // namespace qvx_toolkit
