#include "python/src/record_support.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "toolkit/clip/file_names.h"
#include "toolkit/clip/json_input.h"
#include "toolkit/clip_files/clip_save.h"
#include "toolkit/formats/clip_load.h"
#include "python/src/android.h"
#include "toolkit/formats/project_clip.h"
#include "python/src/library_lock.h"
#include "python/src/numpy_arrays.h"
#include "toolkit/output/output_files.h"
#include "toolkit/session/clip_simulation.h"
#include "toolkit/device/default_actuator.h"
#include "toolkit/device/device_files.h"
#include "toolkit/device/profile_check.h"
#include "toolkit/device/profile_summary.h"
#include "python/src/whole_numbers.h"

namespace py = pybind11;

namespace qvx_python {

namespace {

template <class T, T DevPara::*Field>
void addProfileField(py::class_<Profile> &c, const char *name, const char *doc) {
    c.def_property(
        name, [](const Profile &p) { return (*p.record).*Field; },
        [](Profile &p, T v) { (*p.record).*Field = v; }, doc);
}

void addProfileTable(py::class_<Profile> &c, const char *name, float *(*table)(DevPara &),
                     std::vector<py::ssize_t> shape, const char *doc) {
    c.def_property(
        name,
        [table, shape](py::object self) {
            return viewOf(table(*self.cast<Profile &>().record), shape, self);
        },
        [table, shape, name](Profile &p, py::handle values) {
            auto a = requireArray<float>(values, name, shape);
            std::memcpy(table(*p.record), a.data(), sizeof(float) * a.size());
        },
        doc);
}


}  // namespace

void bindProfile(py::module_ &m) {
    py::class_<Profile> c(
        m, "Profile", R"(A device profile: mapping tables and the bank of stored transient waves.

Fields carry the record's own names (``transFreqLo``, ``WaveNum``, ...);
tables and bank waves are writable float32 views into the profile's
memory: ``limitTable`` (4, 11), ``contGainTable`` (11,), ``awaveBank``
(4, 11, 1000), ``awaveLen`` (4, 11), ``awaveFreq`` (11,).

Files: the 176496-byte binary block a device loads, or the readable JSON
form, both read and written as the command-line tool does.)");
    c.def(py::init([] { return Profile{qvx_toolkit::makeZeroProfile(), ""}; }),
          "An all-zero profile (which does not keep the contract until filled in).");
    c.def_static(
        "default", [] { return copyProfile(defaultProfile()); },
        "The built-in default actuator's profile, as the tool uses without -p.");
    c.def_static(
        "load",
        [](py::handle path, bool check) {
            const std::string p = pathString(path);
            return Profile{check ? qvx_toolkit::loadCheckedProfile(p) : qvx_toolkit::loadProfile(p),
                           p};
        },
        py::arg("path"), py::arg("check") = true,
        R"(Reads a profile file, binary or JSON (told apart by content).

With ``check`` (the default) a profile that breaks the records' contract
is refused with every breach, as ``quorvantelix render -p`` refuses it.
Raises OSError for a file that cannot be read, ValueError for its content.)");
    c.def_static(
        "from_bytes",
        [](const py::bytes &data, const std::string &name) {
            return Profile{qvx_toolkit::profileFromBytes(std::string(data), name), ""};
        },
        py::arg("data"), py::arg("name") = "profile",
        "The profile of a binary block; ``name`` stands for the file in messages.");
    c.def_static(
        "from_json",
        [](const std::string &text, const std::string &name) {
            return Profile{
                qvx_toolkit::profileFromJson(qvx_toolkit::parseJsonText(text, name), name), ""};
        },
        py::arg("text"), py::arg("name") = "profile",
        "The profile of a JSON text; ``name`` stands for the file in messages.");
    c.def(
        "to_bytes",
        [](const Profile &p) {
            const auto bytes = qvx_toolkit::profileToBytes(*p.record);
            return py::bytes(reinterpret_cast<const char *>(bytes.data()), bytes.size());
        },
        "The 176496-byte little-endian block a device loads.");
    c.def(
        "to_json",
        [](const Profile &p) { return qvx_toolkit::dumpReadable(qvx_toolkit::profileToJson(*p.record)); },
        "The readable JSON form; lossless.");
    c.def(
        "save",
        [](const Profile &p, py::handle path) {
            const std::string target = pathString(path);
            qvx_toolkit::requireProfileContract(*p.record, target);
            const bool asJson = savesAsJson(target);
            saveOutput(target, {p.file}, [&](qvx_toolkit::OutputSink &out) {
                if (asJson) {
                    out.write(qvx_toolkit::dumpReadable(qvx_toolkit::profileToJson(*p.record)));
                } else {
                    out.write(qvx_toolkit::profileToBytes(*p.record));
                }
            });
        },
        py::arg("path"),
        R"(Writes the JSON form to a ``.json`` path, the binary block to any other.

A profile that breaks the contract is refused (ValueError) and nothing is
written; the file appears whole or not at all. The file the profile was
loaded from is never replaced (ValueError): save elsewhere.)");
    c.def(
        "check", [](const Profile &p) { return qvx_toolkit::checkProfile(*p.record); },
        "One message per breach of the records' contract; empty when it holds.");
    c.def(
        "summary", [](const Profile &p) { return qvx_toolkit::profileSummary(*p.record); },
        "The summary ``quorvantelix profile show`` prints.");
    c.def(
        "copy", [](const Profile &p) { return copyProfile(*p.record, p.file); },
        "An independent copy.");
    c.def("__copy__", [](const Profile &p) { return copyProfile(*p.record, p.file); });
    c.def("__deepcopy__",
          [](const Profile &p, py::handle) { return copyProfile(*p.record, p.file); });
    c.def("__eq__", [](const Profile &a, const Profile &b) {
        return std::memcmp(a.record.get(), b.record.get(), sizeof(DevPara)) == 0;
    });
    c.def("__repr__", [](const Profile &p) {
        return "<quorvantelix.Profile WaveNum=" + std::to_string(p.record->WaveNum) +
               " bankMode=" + std::to_string(p.record->flags & 1) + ">";
    });

    addProfileField<int32_t, &DevPara::transFreqLo>(
        c, "transFreqLo", "Transient frequency (Hz) at mapped sharpness 0.");
    addProfileField<int32_t, &DevPara::transFreqHi>(
        c, "transFreqHi", "Transient frequency (Hz) at mapped sharpness 1.");
    addProfileField<int32_t, &DevPara::contFreqLo>(
        c, "contFreqLo", "Continuous frequency (Hz) at mapped sharpness 0.");
    addProfileField<int32_t, &DevPara::contFreqHi>(
        c, "contFreqHi", "Continuous frequency (Hz) at mapped sharpness 1.");
    addProfileField<uint8_t, &DevPara::flags>(
        c, "flags", "The flags byte; bit 0 is bankMode, no other bit is read.");
    addProfileField<float, &DevPara::transSharpHi>(
        c, "transSharpHi", "Mapped transient sharpness at sharpness magnitude 1.");
    addProfileField<float, &DevPara::transSharpLo>(c, "transSharpLo",
                                                   "Mapped transient sharpness at sharpness 0.");
    addProfileField<float, &DevPara::contSharpHi>(
        c, "contSharpHi", "Mapped continuous sharpness at sharpness magnitude 1.");
    addProfileField<float, &DevPara::contSharpLo>(c, "contSharpLo",
                                                  "Mapped continuous sharpness at sharpness 0.");
    addProfileField<float, &DevPara::transIntsyGain>(c, "transIntsyGain",
                                                     "Gain of the transient intensity law.");
    addProfileField<float, &DevPara::transIntsyExp>(c, "transIntsyExp",
                                                    "Exponent of the transient intensity law.");
    addProfileField<float, &DevPara::contIntsyGain>(c, "contIntsyGain",
                                                    "Gain of the continuous intensity law.");
    addProfileField<float, &DevPara::contIntsyExp>(c, "contIntsyExp",
                                                   "Exponent of the continuous intensity law.");
    addProfileField<int32_t, &DevPara::WaveNum>(c, "WaveNum", "Bank frequencies in use.");
    c.def_property(
        "bankMode", [](const Profile &p) { return (p.record->flags & 1) != 0; },
        [](Profile &p, bool on) {
            p.record->flags = static_cast<uint8_t>((p.record->flags & ~1u) | (on ? 1u : 0u));
        },
        "Bit 0 of ``flags``: bank index from sharpness, waves played at their own frequency.");

    addProfileTable(
        c, "limitTable", [](DevPara &d) { return &d.limitTable[0][0]; },
        {QVX_WAVE_CLASSES, QVX_BANK_SIZE},
        "Transient limit per wave class and grid point or bank index, (4, 11).");
    addProfileTable(
        c, "contGainTable", [](DevPara &d) { return &d.contGainTable[0]; }, {QVX_BANK_SIZE},
        "Continuous gain at sharpness 0, 0.1, ..., 1, (11,).");
    addProfileTable(
        c, "awaveBank", [](DevPara &d) { return &d.awaveBank[0][0][0]; },
        {QVX_WAVE_CLASSES, QVX_BANK_SIZE, QVX_BANK_WAVE_LEN},
        "Stored transient displacement waves at 24000 Hz, (4, 11, 1000).");
    addProfileTable(
        c, "awaveLen", [](DevPara &d) { return &d.awaveLen[0][0]; },
        {QVX_WAVE_CLASSES, QVX_BANK_SIZE}, "Valid samples of each stored wave, (4, 11).");
    addProfileTable(
        c, "awaveFreq", [](DevPara &d) { return &d.awaveFreq[0]; }, {QVX_BANK_SIZE},
        "Native frequency (Hz) of the stored waves of each bank index, (11,).");
}


Profile profileArgument(py::handle arg) {
    if (arg.is_none()) return copyProfile(defaultProfile());
    if (isPath(arg)) {
        const std::string path = pathString(arg);
        return Profile{qvx_toolkit::loadCheckedProfile(path), path};
    }
    const Profile &p = recordArgument<Profile>(arg, "profile", "Profile");
    qvx_toolkit::requireProfileContract(*p.record, "profile");
    return copyProfile(*p.record, p.file);
}


}  // namespace qvx_python
