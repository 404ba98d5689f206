// The field a JSON parser stopped at, for messages about a value rather than
// about the syntax: a number beyond the double range parses as a token but
// cannot be held, and the user needs to know which field it was.
#pragma once

#include <string>
#include <vector>

namespace qvx_toolkit {

struct FailingValue {
    std::string path;   // "file: Pattern[3].Event.Time"
    std::string token;  // the value as written, "1e400"
};

// The value that stops a parse of `text`; `where` is the file's prefix.
FailingValue findFailingValue(const std::string &text, const std::string &where);

// Every key written a second time in the same object, as "file: path.key",
// in document order. The parser keeps the last value of such a key; the
// earlier ones vanish without a trace unless someone says so. `text` must
// parse.
std::vector<std::string> findDuplicateKeys(const std::string &text, const std::string &where);

}  // namespace qvx_toolkit
