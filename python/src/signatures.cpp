#include "signatures.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace py = pybind11;

namespace qvx_python {

namespace {

// The parameters between the parentheses, split at the commas outside any
// bracket or quote.
std::vector<std::string> splitParameters(const std::string &text) {
    std::vector<std::string> parts;
    std::string part;
    int depth = 0;
    char quote = 0;
    for (const char c : text) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '[' || c == '(' || c == '{') {
            ++depth;
        } else if (c == ']' || c == ')' || c == '}') {
            --depth;
        } else if (c == ',' && depth == 0) {
            parts.push_back(part);
            part.clear();
            continue;
        }
        part += c;
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

std::string trimmed(const std::string &s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// What an argument taken as a plain object accepts, which pybind11 can only
// call "handle".
std::string kindOf(const std::string &parameter) {
    static const struct {
        const char *name, *kind;
    } kinds[] = {
        {"clip", "str | os.PathLike | Clip"},
        {"profile", "str | os.PathLike | Profile"},
        {"motor", "str | os.PathLike | Motor"},
        {"path", "str | os.PathLike"},
        {"sound", "str | os.PathLike | numpy.typing.ArrayLike"},
        {"events", "numpy.typing.ArrayLike"},
        {"drive", "numpy.typing.ArrayLike"},
        {"event_starts", "numpy.typing.ArrayLike"},
        {"intensity_curves", "tuple[numpy.typing.ArrayLike, numpy.typing.ArrayLike]"},
        {"sharpness_curves", "tuple[numpy.typing.ArrayLike, numpy.typing.ArrayLike]"},
    };
    for (const auto &k : kinds) {
        if (parameter == k.name) return k.kind;
    }
    return "object";
}

struct Signatures {
    std::string plain, typed;  // empty plain: leave the docstring as it is
};

// "name(a: int, b: str = 'x') -> T" as "name(a, b='x')", and the typed line
// with the kind of each "handle"; no plain one when the line is not one
// function's signature or a default is no Python literal.
Signatures signaturesOf(const std::string &name, const std::string &line) {
    if (line.compare(0, name.size() + 1, name + "(") != 0) return {};
    const std::size_t end = line.rfind(") -> ");
    if (end == std::string::npos) return {};
    std::string plain = name + "(", typed = name + "(";
    bool first = true;
    for (const std::string &raw : splitParameters(line.substr(name.size() + 1, end - name.size() - 1))) {
        const std::string p = trimmed(raw);
        const std::size_t colon = p.find(':'), equals = p.find(" = ");
        const std::string parameter = trimmed(p.substr(0, colon == std::string::npos ? equals : colon));
        std::string one = parameter, typedOne = p;
        if (colon != std::string::npos &&
            trimmed(p.substr(colon + 1, equals == std::string::npos ? std::string::npos : equals - colon - 1)) ==
                "handle") {
            const bool noneByDefault =
                equals != std::string::npos && trimmed(p.substr(equals + 3)) == "None";
            typedOne = parameter + ": " + kindOf(parameter) + (noneByDefault ? " | None" : "") +
                       (equals == std::string::npos ? "" : p.substr(equals));
        }
        if (equals != std::string::npos) {
            const std::string value = trimmed(p.substr(equals + 3));
            if (value.empty() || value[0] == '<') return {};
            one += "=" + value;
        }
        plain += (first ? "" : ", ") + one;
        typed += (first ? "" : ", ") + typedOne;
        first = false;
    }
    return {plain + ")", typed + line.substr(end)};
}

void addTextSignature(py::handle function) {
    if (!PyCFunction_Check(function.ptr())) return;
    PyMethodDef *def = reinterpret_cast<PyCFunctionObject *>(function.ptr())->m_ml;
    if (def->ml_doc == nullptr || std::strstr(def->ml_doc, "\n--\n\n") != nullptr) return;
    const std::string doc = def->ml_doc;
    const std::size_t lineEnd = doc.find('\n');
    const Signatures s = signaturesOf(def->ml_name, doc.substr(0, lineEnd));
    if (s.plain.empty()) return;
    // The typed line stays as the docstring's first line; pybind11 frees
    // the docstring with free(), so it is allocated with malloc.
    const std::string text =
        s.plain + "\n--\n\n" + s.typed + (lineEnd == std::string::npos ? "" : doc.substr(lineEnd));
    char *copy = static_cast<char *>(std::malloc(text.size() + 1));
    if (copy == nullptr) return;
    std::memcpy(copy, text.c_str(), text.size() + 1);
    std::free(const_cast<char *>(def->ml_doc));
    def->ml_doc = copy;
}

}  // namespace

void addTextSignatures(py::module_ &m) {
    for (const auto &item : m.attr("__dict__").cast<py::dict>()) {
        const py::handle value = item.second;
        if (PyCFunction_Check(value.ptr())) {
            addTextSignature(value);
        } else if (PyType_Check(value.ptr())) {
            for (const auto &member : value.attr("__dict__").cast<py::dict>()) {
                const py::handle v = member.second;
                if (PyInstanceMethod_Check(v.ptr())) {
                    addTextSignature(PyInstanceMethod_GET_FUNCTION(v.ptr()));
                } else if (py::isinstance(v, py::module_::import("builtins").attr("staticmethod"))) {
                    addTextSignature(v.attr("__func__"));
                }
            }
        }
    }
}

}  // namespace qvx_python
