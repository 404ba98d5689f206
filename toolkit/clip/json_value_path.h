// The field a JSON parser stopped at, for messages about a value rather than
// about the syntax: a number beyond the double range parses as a token but
// cannot be held, and the user needs to know which field it was.
#pragma once

#include <string>

namespace qvx_toolkit {

struct FailingValue {
    std::string path;   // "file: Pattern[3].Event.Time"
    std::string token;  // the value as written, "1e400"
};

// The value that stops a parse of `text`; `where` is the file's prefix.
FailingValue findFailingValue(const std::string &text, const std::string &where);

}  // namespace qvx_toolkit
