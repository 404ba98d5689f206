// Whole-number arguments (rates in Hz, times in ms) taken from Python: an
// int or a numpy integer. Anything else, a float such as 48000.0 included,
// is a TypeError that names the argument, as the tool names its option,
// instead of pybind11's list of signatures; a value beyond 32 bits is a
// ValueError.
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>
#include <string>

namespace qvx_python {

// An argument taken as it is and converted by the binding, which knows its
// name; the types only say in signatures what the argument must be.
struct WholeArgument {
    pybind11::object value;
};
struct OptionalWholeArgument {
    pybind11::object value = pybind11::none();
};

int32_t wholeNumber(pybind11::handle value, const std::string &name);
// None gives nullopt.
std::optional<int32_t> optionalWholeNumber(pybind11::handle value, const std::string &name);

}  // namespace qvx_python

namespace pybind11 {
namespace detail {

template <>
struct type_caster<qvx_python::WholeArgument> {
    PYBIND11_TYPE_CASTER(qvx_python::WholeArgument, const_name("int"));
    bool load(handle src, bool) {
        value.value = reinterpret_borrow<object>(src);
        return true;
    }
};

template <>
struct type_caster<qvx_python::OptionalWholeArgument> {
    PYBIND11_TYPE_CASTER(qvx_python::OptionalWholeArgument, const_name("Optional[int]"));
    bool load(handle src, bool) {
        value.value = reinterpret_borrow<object>(src);
        return true;
    }
};

}  // namespace detail
}  // namespace pybind11
