// Numbers in the project's own words: messages, reports and written files
// quote values through this one formatter, so a figure reads the same
// wherever it appears.
#pragma once

#include <string>

namespace qvx_common {

// `value` in %g form with `significantDigits` digits: 9 (the default) brings
// every float back exactly; messages that quote what a caller typed use 6.
std::string number(double value, int significantDigits = 9);

}  // namespace qvx_common
