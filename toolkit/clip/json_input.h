// Reading JSON documents with messages that point at the offending place:
// line and column for syntax, the field path and the valid range for values.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>
#include "common/number_text.h"

namespace qvx_toolkit {

using json = nlohmann::ordered_json;

// The input name that reads standard input.
inline constexpr const char *kStandardInput = "-";

// Whole file as bytes ("-": standard input); InputError when it is missing
// or unreadable.
std::string readFileBytes(const std::string &path);

// Blanks out every comma that closes a list or object (`[1, 2,]`), as
// some authoring tools write them, outside strings; lines and columns stay
// where they were for messages. Returns how many went.
std::size_t blankTrailingCommas(std::string &text);

// Parses text that came from `path`; InputError "path:LINE:COL: malformed JSON: ..."
json parseJsonText(const std::string &text, const std::string &path);

// Path of a value inside a document, for messages: "Pattern[3].Event.Time".
std::string childPath(const std::string &parent, const std::string &key);
std::string childPath(const std::string &parent, std::size_t index);

// Accessors that check type and range. `where` is "file: path".
const json &requireMember(const json &obj, const std::string &key, const std::string &where);
const json &requireObject(const json &v, const std::string &where);
const json &requireArray(const json &v, const std::string &where);
double requireNumber(const json &v, const std::string &where, double lo, double hi);
int32_t requireInteger(const json &v, const std::string &where, int64_t lo, int64_t hi);
float requireFloat(const json &v,
                   const std::string &where);  // any finite float, or "NaN"/"Infinity"/"-Infinity"
std::string requireString(const json &v, const std::string &where);
bool requireBool(const json &v, const std::string &where);

// The shortest decimal that reads back as the same float, as a JSON value;
// non-finite values become the strings "NaN", "Infinity", "-Infinity".
json floatToJson(float f);

inline std::string formatNumber(double v) { return qvx_common::number(v); }  // 0.5, 40100, 1e-06
std::string formatFloat(float v);    // shortest form that reads back as the same float

}  // namespace qvx_toolkit

namespace qvx_toolkit {
// Objects one member per line, arrays of arrays one element per line, and
// everything else compact: tables stay readable and waves stay one line each.
std::string dumpReadable(const json &v);
}  // namespace qvx_toolkit
