#include "common/number_text.h"

#include <cstdio>

namespace qvx_common {

std::string number(double value, int significantDigits) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", significantDigits, value);
    return text;
}

}  // namespace qvx_common
