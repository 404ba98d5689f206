#include "toolkit/clip/json_input.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

#include "toolkit/clip/input_error.h"
#include "toolkit/clip/json_value_path.h"

namespace qvx_toolkit {

std::string readFileBytes(const std::string &path) {
    if (path == kStandardInput) {
        // Standard input can be read once: a second reader of "-" (the motor
        // file is read for its record and for its displacement limit) gets
        // the same bytes.
        static const std::string bytes = [] {
            // The initializer of a local static runs once, even when several threads arrive
            // together.
            std::ostringstream ss;
            ss << std::cin.rdbuf();
            return ss.str();
        }();
        return bytes;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Copied first, because building the message may itself change errno.
        const int err = errno;
        throw FileError(path + ": cannot open: " + std::strerror(err), err);
    }
    // A directory opens as a stream that reads nothing; say so rather than
    // call it empty JSON.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        throw FileError(path + ": cannot read: " + std::strerror(EISDIR), EISDIR);
    }
    std::ostringstream ss;
    // An empty file sets the fail bit of ss, not of in, so it comes back as an empty string and
    // not as an error.
    ss << in.rdbuf();
    if (in.bad()) {
        const int err = errno;
        throw FileError(path + ": cannot read: " + std::strerror(err), err);
    }
    return ss.str();
}

// Works in one forward pass and swaps each comma for a space, so no byte moves: "[1, 2,]" becomes
// "[1, 2 ]" and the result is 1.
std::size_t blankTrailingCommas(std::string &text) {
    std::size_t blanked = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that an escaped quote does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == ',') {
            std::size_t next = i + 1;
            while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next]))) {
                ++next;
            }
            // Only the comma right before the bracket goes. In "[1,,]" the first comma is followed
            // by another comma and stays, so the parser still reports the text as malformed.
            if (next < text.size() && (text[next] == ']' || text[next] == '}')) {
                text[i] = ' ';
                ++blanked;
            }
        }
    }
    return blanked;
}

json parseJsonText(const std::string &text, const std::string &path) {
    try {
        return json::parse(text);
    } catch (const json::out_of_range &) {
        // The one range error of parsing: a number too large for a double.
        const FailingValue v = findFailingValue(text, path + ": ");
        // The exception does not give the value's place in the document, so the text is searched
        // again for the path and the number as written.
        throw InputError(v.path + ": " + v.token +
                         " is out of range; it does not fit a double (about 1.8e308 at most)");
    } catch (const json::parse_error &e) {
        // e.byte is 1-based and points just past the offending character.
        std::size_t end = e.byte == 0 ? 0 : std::min<std::size_t>(e.byte - 1, text.size());
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        // The library's message repeats the position; keep only the reason.
        auto colon = what.find(": ", what.find("parse error"));
        // The 2 skips the colon and the blank after it. When the message has no such part, it is
        // kept whole.
        std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
        throw InputError(path + ":" + std::to_string(line) + ":" + std::to_string(column) +
                         ": malformed JSON: " + reason);
    }
}

std::string childPath(const std::string &parent, const std::string &key) {
    // A parent that ends in a blank is the "file: " prefix at the document's root, where no dot
    // belongs: "a.json: " and "Pattern" give "a.json: Pattern", and "Event" below that gives
    // "a.json: Pattern.Event".
    if (parent.empty() || parent.back() == ' ') return parent + key;
    return parent + "." + key;
}

std::string childPath(const std::string &parent, std::size_t index) {
    return parent + "[" + std::to_string(index) + "]";
}

static std::string typeName(const json &v) {
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_boolean()) return "a boolean";
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    // Parsed text holds no other kind of value, so what is left is null.
    return "null";
}

// The result refers into obj, so it must not outlive it, and adding members to obj can invalidate
// it. On a value that is not an object, find returns the end, so the member is reported as
// missing.
const json &requireMember(const json &obj, const std::string &key, const std::string &where) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        throw InputError(childPath(where, key) + ": missing");
    }
    return *it;
}

const json &requireObject(const json &v, const std::string &where) {
    if (!v.is_object()) throw InputError(where + ": expected an object, got " + typeName(v));
    return v;
}

const json &requireArray(const json &v, const std::string &where) {
    if (!v.is_array()) throw InputError(where + ": expected an array, got " + typeName(v));
    return v;
}

double requireNumber(const json &v, const std::string &where, double lo, double hi) {
    if (!v.is_number()) {
        throw InputError(where + ": expected a number from " + formatNumber(lo) + " to " +
                         formatNumber(hi) + ", got " + typeName(v));
    }
    double d = v.get<double>();
    // Both limits are allowed. The negated form also rejects a not-a-number, for which every
    // comparison is false.
    if (!(d >= lo && d <= hi)) {
        throw InputError(where + ": " + formatNumber(d) + " is out of range; valid range " +
                         formatNumber(lo) + " to " + formatNumber(hi));
    }
    return d;
}

int32_t requireInteger(const json &v, const std::string &where, int64_t lo, int64_t hi) {
    // A field that takes any 32-bit word needs no range to be named.
    const bool anyWord = lo <= INT32_MIN && hi >= INT32_MAX;
    const std::string range =
        anyWord ? std::string() : " from " + std::to_string(lo) + " to " + std::to_string(hi);
    if (!v.is_number())
        throw InputError(where + ": expected an integer" + range + ", got " + typeName(v));
    double d = v.get<double>();
    // A whole number written as a float passes: 3.0 is taken as 3, while 3.5 is refused.
    if (v.is_number_float() && d != std::floor(d)) {
        throw InputError(where + ": expected a whole number" + range + ", got " + formatNumber(d));
    }
    // Has to precede the cast below, since converting a double that does not fit the integer type
    // is undefined. The caller's limits must therefore lie within 32 bits.
    if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi))) {
        throw InputError(where + ": " + formatNumber(d) + " is out of range; valid range " +
                         std::to_string(lo) + " to " + std::to_string(hi));
    }
    return static_cast<int32_t>(d);
}

float requireFloat(const json &v, const std::string &where) {
    // JSON has no literals for these three values; the spellings match what floatToJson writes, so
    // a written float can be read again.
    if (v.is_string()) {
        const auto &s = v.get_ref<const std::string &>();
        if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
        throw InputError(where + ": expected a number, got the string \"" + s + "\"");
    }
    if (!v.is_number()) throw InputError(where + ": expected a number, got " + typeName(v));
    double d = v.get<double>();
    // Tested while still a double, before narrowing could lose the value. Numbers too small for a
    // float are not refused and may become 0.
    if (std::fabs(d) > std::numeric_limits<float>::max()) {
        throw InputError(
            where + ": " + formatNumber(d) +
            " does not fit a 32-bit float; valid range -3.40282347e+38 to 3.40282347e+38");
    }
    return static_cast<float>(d);
}

std::string requireString(const json &v, const std::string &where) {
    if (!v.is_string()) throw InputError(where + ": expected a string, got " + typeName(v));
    return v.get<std::string>();
}

bool requireBool(const json &v, const std::string &where) {
    if (!v.is_boolean()) throw InputError(where + ": expected true or false, got " + typeName(v));
    return v.get<bool>();
}

std::string formatFloat(float f) {
    char buf[32];
    // Whole numbers below 1e9 are printed in full, so 100000000 does not turn into 1e+08.
    if (f == std::floor(f) && std::fabs(f) < 1e9f) {
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(f));
        return buf;
    }
    // Tries ever more digits until the text reads back as f: 0.1f stops at one digit. Nine digits
    // are enough for every finite float; a not-a-number never compares equal and simply runs
    // through the loop.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    return buf;
}

json floatToJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    // Shortest decimal that reads back as this float; the JSON writer then
    // prints that double in its own shortest form, so 0.1f appears as 0.1.
    double d = std::strtod(formatFloat(f).c_str(), nullptr);
    // Whole values become integers, so 3.0f is written as 3. The sign test leaves out all negative
    // values, which keeps the sign of -0.0; -3.0f therefore stays a double and is written as -3.0.
    // Below 1e15 the cast to a 64-bit integer is exact.
    if (d == std::floor(d) && std::fabs(d) < 1e15 && !std::signbit(d)) {
        return static_cast<int64_t>(d);
    }
    return d;
}

}  // namespace qvx_toolkit

namespace qvx_toolkit {

// Appends v to out, recursing for nested values. The indent is that of the line v begins on; that
// line's own blanks are already written, so only the inner lines and the closing bracket are
// padded.
static void dumpReadableInto(const json &v, int indent, std::string &out) {
    const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
    if (v.is_object() && !v.empty()) {
        out += "{\n";
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first) out += ",\n";
            first = false;
            // The key goes through the JSON writer to have its quotes and control characters
            // escaped.
            out += pad + json(it.key()).dump() + ": ";
            dumpReadableInto(it.value(), indent + 2, out);
        }
        out += "\n" + std::string(static_cast<std::size_t>(indent), ' ') + "}";
        return;
    }
    bool nested = v.is_array() && !v.empty();
    if (nested) {
        // One plain element is enough to make the whole array compact: [[1,2],[3,4]] takes a line
        // for each inner array, while [1,[2]] stays on one line.
        for (const auto &e : v) nested = nested && (e.is_array() || e.is_object());
    }
    if (nested) {
        out += "[\n";
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += ",\n";
            out += pad;
            if (v[i].is_object()) {
                // An object inside an array stays on one line however deep it is; only arrays are
                // opened up further.
                out += v[i].dump();
            } else {
                dumpReadableInto(v[i], indent + 2, out);
            }
        }
        out += "\n" + std::string(static_cast<std::size_t>(indent), ' ') + "]";
        return;
    }
    // Plain values, empty objects, empty arrays and arrays with a plain element end up here.
    out += v.dump();
}

std::string dumpReadable(const json &v) {
    std::string out;
    dumpReadableInto(v, 0, out);
    return out + "\n";
}

}  // namespace qvx_toolkit
