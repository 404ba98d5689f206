#include "android/core/composition_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <sstream>

#include "android/hal/vibrator_names.h"

namespace qvx_android {

namespace {

std::vector<std::string> words(const std::string &item) {
    std::istringstream in(item);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// The whole word must be one finite number: strtod stops at the first character it cannot use, so
// "50ms" fails the end check, and "nan" or "inf" fails the last one. `out` may be written even on
// failure.
bool parseNumber(const std::string &s, double &out) {
    if (s.empty()) return false;
    errno = 0;
    char *end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out);
}

std::string knownPrimitives() {
    std::string all;
    for (int32_t i = 1; i < kPrimitiveCount; ++i) {
        all += (i > 1 ? ", " : "") + primitiveName(static_cast<CompositePrimitive>(i));
    }
    return all;
}

}  // namespace

Outcome<std::vector<CompositeEffect>> parseComposition(const std::string &text) {
    using R = Outcome<std::vector<CompositeEffect>>;
    std::vector<CompositeEffect> composite;
    int64_t pendingDelay = 0;
    std::size_t from = 0, index = 0;
    // With <=, the nothing after a final separator still counts as an item: "CLICK;" gives an
    // empty item 2 that ends the loop, while an empty text or "CLICK;;" is refused.
    while (from <= text.size()) {
        const std::size_t to = std::min(text.find_first_of(";,", from), text.size());
        const std::string item = text.substr(from, to - from);
        from = to + 1;
        ++index;
        const std::vector<std::string> w = words(item);
        const std::string field = "item " + std::to_string(index);
        if (w.empty()) {
            if (to == text.size() && index > 1) break;  // a trailing ';'
            return R::refused(RefusalKind::illegalArgument, field, "an empty item");
        }
        double value = 0;
        if (w[0] == "delay" || w[0] == "DELAY") {
            if (w.size() != 2 || !parseNumber(w[1], value) || value < 0 || value > 1e6 ||
                value != std::floor(value)) {
                return R::refused(RefusalKind::illegalArgument, field,
                                  "'" + item + "': a delay is 'delay N' with N whole ms, 0 or more");
            }
            // Delays in a row add up: "delay 10; delay 20; CLICK" starts CLICK after 30 ms. The
            // cap counts from the last primitive and keeps the sum within int32_t.
            pendingDelay += static_cast<int64_t>(value);
            if (pendingDelay > 1000000) {
                return R::refused(RefusalKind::illegalArgument, field, "delays add up past 1000 s");
            }
            continue;
        }
        const std::optional<CompositePrimitive> p = primitiveNamed(w[0]);
        if (!p) {
            return R::refused(RefusalKind::illegalArgument, field,
                              "'" + w[0] + "': no such primitive; known: " + knownPrimitives());
        }
        double scale = 1.0;
        if (w.size() > 2 || (w.size() == 2 && !parseNumber(w[1], scale))) {
            return R::refused(RefusalKind::illegalArgument, field,
                              "'" + item + "': a primitive is its name and a scale from 0 to 1");
        }
        // A scale left out stays 1.0 and passes, so w[1] exists whenever this refuses.
        if (!(scale >= 0.0 && scale <= 1.0)) {
            return R::refused(RefusalKind::illegalArgument, field,
                              "'" + item + "': scale " + w[1] + " outside 0 to 1");
        }
        composite.push_back({static_cast<int32_t>(pendingDelay), *p, static_cast<float>(scale)});
        pendingDelay = 0;
    }
    // Silence at the end has no primitive to carry it, so a NOOP does. A text of just "delay 0"
    // adds nothing and is refused below.
    if (pendingDelay > 0) composite.push_back({static_cast<int32_t>(pendingDelay),
                                               CompositePrimitive::NOOP, 0.0f});
    if (composite.empty()) {
        return R::refused(RefusalKind::illegalArgument, "item 1", "an empty composition");
    }
    return R::of(std::move(composite));
}

std::string compositionText(const std::vector<CompositeEffect> &composite) {
    std::string text;
    for (const CompositeEffect &c : composite) {
        if (c.delayMs > 0) text += (text.empty() ? "" : "; ") + ("delay " + std::to_string(c.delayMs));
        if (c.primitive == CompositePrimitive::NOOP) {
            text += (text.empty() ? "" : "; ") + std::string("NOOP");  // its scale means nothing
            continue;
        }
        char scale[32];
        // Six significant digits: a scale of 0.1234567 is written as 0.123457.
        std::snprintf(scale, sizeof scale, "%g", static_cast<double>(c.scale));
        text += (text.empty() ? "" : "; ") + primitiveName(c.primitive) + " " + scale;
    }
    return text;
}

}  // namespace qvx_android
