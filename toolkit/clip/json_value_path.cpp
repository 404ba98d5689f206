#include "toolkit/clip/json_value_path.h"

#include <set>
#include <vector>

#include "toolkit/clip/json_input.h"

namespace qvx_toolkit {

namespace {

// Follows the parse through objects and arrays without building the document.
class PathTracker : public nlohmann::json_sax<json> {
  public:
    explicit PathTracker(std::string where) : where_(std::move(where)) {}

    // Where the value that failed would have gone.
    std::string failingPath() const {
        std::string p = where_;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame &f = frames_[i];
            const bool last = i + 1 == frames_.size();
            if (f.array) {
                // An enclosing array has already counted the child that is still open, so its
                // index is count - 1; the innermost array has counted only the values before the
                // failing one, which is therefore at count. In [[1, 2], [3, 1e400 the outer count
                // is 2 and the inner count 1, which gives [1][1].
                p = childPath(p, last ? f.count : f.count - 1);
            } else {
                p = childPath(p, f.key);
            }
        }
        // A failure at the top level leaves just the prefix, so its colon and space are cut off:
        // "a.json: " becomes "a.json".
        return p.empty() || p.back() != ' ' ? p : p.substr(0, p.size() - 2);
    }

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t &) override { return value(); }
    bool string(string_t &) override { return value(); }
    bool binary(binary_t &) override { return value(); }
    bool start_object(std::size_t) override { return open(false); }
    bool key(string_t &k) override {
        frames_.back().key = k;
        // The key is stored first so that failingPath ends in it. A key written three times is
        // listed twice.
        if (!frames_.back().keys.insert(k).second) duplicates_.push_back(failingPath());
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string &token,
                     const nlohmann::detail::exception &) override {
        token_ = token;
        return false;
    }
    const std::string &token() const { return token_; }
    const std::vector<std::string> &duplicates() const { return duplicates_; }

  private:
    struct Frame {
        bool array = false;
        std::size_t count = 0;  // array: values seen so far
        std::string key;        // object: the latest key
        std::set<std::string> keys;  // object: every key so far
    };

    bool value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().count;
        return true;
    }
    bool open(bool array) {
        // Counts the new container as a value of its parent before it gets a frame of its own.
        value();
        frames_.push_back({array, 0, "", {}});
        return true;
    }
    bool close() {
        frames_.pop_back();
        return true;
    }

    std::string where_;
    std::vector<Frame> frames_;
    std::string token_;
    std::vector<std::string> duplicates_;
};

}  // namespace

FailingValue findFailingValue(const std::string &text, const std::string &where) {
    PathTracker tracker(where);
    json::sax_parse(text, &tracker);
    // After a text that parses, no frame is left open: the path is the bare prefix and the token
    // is empty.
    return {tracker.failingPath(), tracker.token()};
}

std::vector<std::string> findDuplicateKeys(const std::string &text, const std::string &where) {
    PathTracker tracker(where);
    json::sax_parse(text, &tracker);
    return tracker.duplicates();
}

}  // namespace qvx_toolkit
