// A call's result or the reason it was refused, in the service's terms:
// an argument the interface calls illegal, or an operation the device does
// not support. Refusals name the field and the value; nothing throws.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace qvx_android {

enum class RefusalKind { illegalArgument, unsupportedOperation };

struct Refusal {
    RefusalKind kind = RefusalKind::illegalArgument;
    std::string field;    // e.g. "composite[2].scale"
    std::string message;  // one line, naming the value and its range
};

template <class T>
struct Outcome {
    std::optional<T> value;
    Refusal refusal;  // meaningful when there is no value

    bool ok() const { return value.has_value(); }
    static Outcome of(T v) {
        Outcome o;
        o.value = std::move(v);
        return o;
    }
    static Outcome refused(RefusalKind kind, std::string field, std::string message) {
        Outcome o;
        o.refusal = {kind, std::move(field), std::move(message)};
        return o;
    }
    template <class U>
    static Outcome from(const Outcome<U> &other) {
        Outcome o;
        o.refusal = other.refusal;
        return o;
    }
};

}  // namespace qvx_android
