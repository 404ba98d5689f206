#include "toolkit/check/check_rules.h"

namespace qvx_toolkit {

const char *ruleName(Rule rule) {
    switch (rule) {
        case Rule::NotPlayed: return "not-played";
        case Rule::Weak: return "weak";
        case Rule::Displacement: return "displacement";
        case Rule::ChangesOther: return "changes-other";
        case Rule::ShapeLost: return "shape-lost";
        case Rule::LongClick: return "long-click";
        case Rule::Fused: return "fused";
        case Rule::Indistinct: return "indistinct";
    }
    return "?";
}

const char *ruleMeaning(Rule rule) {
    switch (rule) {
        case Rule::NotPlayed: return "not played: the library's walk ended before it";
        case Rule::Weak: return "may not be felt";
        case Rule::Displacement: return "moves the mass beyond the motor's limit";
        case Rule::ChangesOther: return "changes the level of an event it overlaps";
        case Rule::ShapeLost: return "the requested shape is lost";
        case Rule::LongClick: return "a click that reads as a buzz";
        case Rule::Fused: return "two events that fuse into one";
        case Rule::Indistinct: return "levels meant as different that cannot be told apart";
    }
    return "?";
}

const char *ruleSeverity(Rule rule) {
    switch (rule) {
        case Rule::NotPlayed:
        case Rule::Weak:
        case Rule::Displacement: return "fault";
        default: return "warning";
    }
}

}  // namespace qvx_toolkit
