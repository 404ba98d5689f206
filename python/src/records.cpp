#include "records.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "toolkit/clip/file_names.h"
#include "toolkit/clip/json_input.h"
#include "toolkit/clip_files/clip_save.h"
#include "toolkit/formats/clip_load.h"
#include "android.h"
#include "toolkit/formats/project_clip.h"
#include "library_lock.h"
#include "numpy_arrays.h"
#include "toolkit/output/output_files.h"
#include "toolkit/session/clip_simulation.h"
#include "toolkit/device/default_actuator.h"
#include "toolkit/device/device_files.h"
#include "toolkit/device/profile_check.h"
#include "toolkit/device/profile_summary.h"
#include "whole_numbers.h"

namespace py = pybind11;

namespace qvx_python {

namespace {

std::string pathString(py::handle arg) {
    return py::str(py::module_::import("os").attr("fspath")(arg));
}

bool savesAsJson(const std::string &path) { return qvx_toolkit::lowerExtension(path) == ".json"; }

void emitWarnings(const qvx_toolkit::ImportReport &report) {
    for (const auto &w : report.warnings) {
        if (PyErr_WarnEx(PyExc_UserWarning, w.c_str(), 2) != 0) throw py::error_already_set();
    }
}

Motor motorOf(const LmpPara &record) {
    Motor mo;
    mo.record = record;
    return mo;
}

// The built-in motor with its datasheet's excursion limit, as the tool
// simulates it without -m.
Motor defaultMotorOf() {
    Motor mo = motorOf(qvx_toolkit::defaultMotor());
    mo.displacementLimitMm = qvx_toolkit::defaultMotorDisplacementLimitMm();
    return mo;
}

double limitOrNaN(const std::optional<double> &mm) {
    return mm ? qvx_toolkit::checkedDisplacementLimit(*mm, "displacementLimitMm")
              : std::numeric_limits<double>::quiet_NaN();
}

// The motor JSON's own key beside the record's fields, checked as the tool
// checks it in a file.
double limitOfJson(const qvx_toolkit::json &doc, const std::string &name) {
    auto it = doc.find(qvx_toolkit::kDisplacementLimitKey);
    if (it == doc.end()) return std::numeric_limits<double>::quiet_NaN();
    return qvx_toolkit::requireNumber(*it, name + ": " + qvx_toolkit::kDisplacementLimitKey, 1e-9,
                                      1e9);
}

qvx_toolkit::json motorJson(const Motor &mo) {
    qvx_toolkit::json doc = qvx_toolkit::motorToJson(mo.record);
    if (!std::isnan(mo.displacementLimitMm)) {
        doc[qvx_toolkit::kDisplacementLimitKey] = mo.displacementLimitMm;
    }
    return doc;
}

// ---- Profile -------------------------------------------------------------

// The default actuator's bank waves are simulated, which takes longer than
// most renders: once per process is enough. Making it renders through the
// library, so it runs under the engine lock like every render; the pointer is
// written once, under that lock. The lock is taken after the GIL is released
// (never the other way round), so a thread waiting here cannot hold up the
// one that builds it.
const DevPara &defaultProfile() {
    static qvx_toolkit::ProfilePtr profile;
    withEngine([] {
        if (!profile) profile = qvx_toolkit::defaultProfile();
    });
    return *profile;
}

Profile copyProfile(const DevPara &p, const std::string &file = "") {
    Profile out{qvx_toolkit::makeZeroProfile(), file};
    std::memcpy(out.record.get(), &p, sizeof p);
    return out;
}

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

// ---- Motor ---------------------------------------------------------------

struct MotorField {
    const char *name;
    float LmpPara::*field;
    const char *doc;
};

const MotorField kMotorFields[] = {
    {"mass", &LmpPara::mass, "Moving mass, grams."},
    {"F0", &LmpPara::F0, "Resonance frequency, Hz."},
    {"dampF", &LmpPara::dampF, "Frequency that sets the damping term."},
    {"Re", &LmpPara::Re, "Coil resistance."},
    {"X_limit", &LmpPara::X_limit, "Peak limit of transient normalisation."},
    {"Bl", &LmpPara::Bl, "Scale of the force-factor law."},
    {"blX0", &LmpPara::blX0, "Offset term of the force-factor law."},
    {"blK", &LmpPara::blK, "Quadratic coefficient of the force-factor law."},
    {"Umax", &LmpPara::Umax, "Maximum drive amplitude; the output is a fraction of it."},
};

void bindMotor(py::module_ &m) {
    py::class_<Motor> c(m, "Motor",
                        R"(A motor record: the actuator's lumped parameters and drive limits.

Fields carry the record's own names (``mass``, ``F0``, ``dampF``, ``Re``,
``X_limit``, ``Bl``, ``blX0``, ``blK``, ``Umax``); ``words`` is a writable
float32 view of all eleven words. Files: the 44-byte binary record or the
readable JSON form.)");
    c.def(
        py::init([](const py::kwargs &fields) {
            Motor motor{};
            for (const auto &item : fields) {
                const std::string key = py::str(item.first);
                if (key == qvx_toolkit::kDisplacementLimitKey) {
                    motor.displacementLimitMm =
                        limitOrNaN(item.second.cast<std::optional<double>>());
                    continue;
                }
                const MotorField *f = nullptr;
                for (const auto &candidate : kMotorFields) {
                    if (key == candidate.name) f = &candidate;
                }
                if (!f) {
                    std::string names = qvx_toolkit::kDisplacementLimitKey;
                    for (const auto &candidate : kMotorFields) {
                        names += ", " + std::string(candidate.name);
                    }
                    throw py::value_error("Motor: unknown field \"" + key + "\"; fields: " + names);
                }
                motor.record.*(f->field) = item.second.cast<float>();
            }
            return motor;
        }),
        "A motor record with the given fields (keywords), every other word 0; "
        "``displacementLimitMm`` is the datasheet's excursion limit, mm.");
    c.def_static(
        "default", [] { return defaultMotorOf(); },
        "The built-in default actuator's motor, as the tool uses without -m.");
    c.def_static(
        "load",
        [](py::handle path, bool check) {
            const std::string p = pathString(path);
            Motor mo;
            mo.record = check ? qvx_toolkit::loadCheckedMotor(p) : qvx_toolkit::loadMotor(p);
            mo.displacementLimitMm = qvx_toolkit::displacementLimitOf(p);
            mo.file = p;
            return mo;
        },
        py::arg("path"), py::arg("check") = true,
        R"(Reads a motor file, binary or JSON (told apart by content).

With ``check`` (the default) a record that breaks the contract is refused
with every breach, as ``quorvantelix render -m`` refuses it. A motor JSON's
``displacementLimitMm`` is kept. Raises OSError for a file that cannot be
read, ValueError for its content.)");
    c.def_static(
        "from_bytes",
        [](const py::bytes &data, const std::string &name) {
            Motor mo;
            mo.record = qvx_toolkit::motorFromBytes(std::string(data), name);
            return mo;
        },
        py::arg("data"), py::arg("name") = "motor",
        "The motor of a 44-byte record; ``name`` stands for the file in messages.");
    c.def_static(
        "from_json",
        [](const std::string &text, const std::string &name) {
            const qvx_toolkit::json doc = qvx_toolkit::parseJsonText(text, name);
            Motor mo;
            mo.record = qvx_toolkit::motorFromJson(doc, name);
            mo.displacementLimitMm = limitOfJson(doc, name);
            return mo;
        },
        py::arg("text"), py::arg("name") = "motor",
        "The motor of a JSON text; ``name`` stands for the file in messages.");
    c.def(
        "to_bytes",
        [](const Motor &mo) {
            const auto bytes = qvx_toolkit::motorToBytes(mo.record);
            return py::bytes(reinterpret_cast<const char *>(bytes.data()), bytes.size());
        },
        "The 44-byte little-endian record.");
    c.def(
        "to_json",
        [](const Motor &mo) { return qvx_toolkit::dumpReadable(motorJson(mo)); },
        "The readable JSON form, with ``displacementLimitMm`` when given; lossless.");
    c.def(
        "save",
        [](const Motor &mo, py::handle path) {
            const std::string target = pathString(path);
            qvx_toolkit::requireMotorContract(mo.record, target);
            const bool asJson = savesAsJson(target);
            if (!asJson && !std::isnan(mo.displacementLimitMm)) {
                const std::string warning =
                    target + ": the 44-byte record has no word for displacementLimitMm; it is "
                             "left out (a .json file keeps it)";
                if (PyErr_WarnEx(PyExc_UserWarning, warning.c_str(), 1) != 0) {
                    throw py::error_already_set();
                }
            }
            saveOutput(target, {mo.file}, [&](qvx_toolkit::OutputSink &out) {
                if (asJson) {
                    out.write(qvx_toolkit::dumpReadable(motorJson(mo)));
                } else {
                    out.write(qvx_toolkit::motorToBytes(mo.record));
                }
            });
        },
        py::arg("path"),
        R"(Writes the JSON form to a ``.json`` path, the binary record to any other.

A record that breaks the contract is refused (ValueError) and nothing is
written; the file appears whole or not at all. The JSON form keeps
``displacementLimitMm``; the binary record has no word for it (a
UserWarning says so). The file the motor was loaded from is never
replaced (ValueError): save elsewhere.)");
    c.def(
        "check", [](const Motor &mo) { return qvx_toolkit::checkMotor(mo.record); },
        "One message per breach of the records' contract; empty when it holds.");
    c.def(
        "summary", [](const Motor &mo) { return qvx_toolkit::motorSummary(mo.record); },
        "The summary ``quorvantelix motor show`` prints.");
    c.def_property_readonly(
        "words",
        [](py::object self) {
            return viewOf(reinterpret_cast<float *>(&self.cast<Motor &>().record), {11}, self);
        },
        "All eleven words of the record as a writable float32 view (words 5 and 9 unused).");
    c.def(
        "copy", [](const Motor &mo) { return mo; }, "An independent copy.");
    c.def("__copy__", [](const Motor &mo) { return mo; });
    c.def("__deepcopy__", [](const Motor &mo, py::handle) { return mo; });
    // The record's words, as the library sees them; the displacement limit,
    // which is no part of the record, does not count.
    c.def("__eq__", [](const Motor &a, const Motor &b) {
        return std::memcmp(&a.record, &b.record, sizeof(LmpPara)) == 0;
    });
    c.def("__repr__", [](const Motor &mo) {
        std::string s = "<quorvantelix.Motor";
        for (const auto &f : kMotorFields)
            s += std::string(" ") + f.name + "=" + qvx_toolkit::formatFloat(mo.record.*(f.field));
        if (!std::isnan(mo.displacementLimitMm))
            s += " displacementLimitMm=" + qvx_toolkit::formatNumber(mo.displacementLimitMm);
        return s + ">";
    });
    c.def_property(
        qvx_toolkit::kDisplacementLimitKey,
        [](const Motor &mo) -> std::optional<double> {
            if (std::isnan(mo.displacementLimitMm)) return std::nullopt;
            return mo.displacementLimitMm;
        },
        [](Motor &mo, std::optional<double> mm) { mo.displacementLimitMm = limitOrNaN(mm); },
        "The datasheet's peak excursion limit, mm, or None: it has no word in the record "
        "(X_limit caps the transient drive, in volts). ``simulate`` measures the peak "
        "displacement against it unless given another.");
    for (const auto &f : kMotorFields) {
        float LmpPara::*field = f.field;
        c.def_property(
            f.name, [field](const Motor &mo) { return mo.record.*field; },
            [field](Motor &mo, float v) { mo.record.*field = v; }, f.doc);
    }
}

// ---- Clip ----------------------------------------------------------------

constexpr const char *kBuiltClip = "clip";

py::array_t<int32_t> eventsArray(const qvx_toolkit::Clip &clip) {
    std::vector<int32_t> words;
    words.reserve(clip.events.size() * 5);
    for (const auto &e : clip.events) {
        words.insert(words.end(), {e.start, e.type, e.duration, e.intensity, e.sharpness});
    }
    return adoptVector(std::move(words), {static_cast<py::ssize_t>(clip.events.size()), 5});
}

py::list curvesList(const std::vector<qvx_toolkit::Curve> &curves) {
    py::list out;
    for (const auto &c : curves) {
        std::vector<int32_t> points;
        for (const auto &p : c) points.insert(points.end(), {p.time, p.value});
        out.append(adoptVector(std::move(points), {static_cast<py::ssize_t>(c.size()), 2}));
    }
    return out;
}

qvx_toolkit::json curvesJson(py::handle curves, const std::string &name) {
    qvx_toolkit::json out = qvx_toolkit::json::array();
    if (curves.is_none()) return out;
    std::size_t index = 0;
    for (py::handle curve : curves) {
        const std::string where = name + "[" + std::to_string(index++) + "]";
        auto points = requireArray<int32_t>(curve, where, {kAnyLength, 2});
        qvx_toolkit::json jc = qvx_toolkit::json::array();
        for (py::ssize_t k = 0; k < points.shape(0); ++k) {
            jc.push_back({{"time", points.at(k, 0)}, {"value", points.at(k, 1)}});
        }
        out.push_back(jc);
    }
    return out;
}

// A clip built in code goes through the project clip's importer, so it is
// checked exactly as a clip file is, and refused with the same messages.
Clip buildClip(py::handle events, py::handle intensityCurves, py::handle sharpnessCurves,
               std::optional<int64_t> totalTime, std::optional<int64_t> fs) {
    qvx_toolkit::json doc = qvx_toolkit::json::object();
    if (totalTime) doc["totalTime"] = *totalTime;
    if (fs) doc["fs"] = *fs;
    qvx_toolkit::json jevents = qvx_toolkit::json::array();
    if (!events.is_none()) {
        auto a = requireArray<int32_t>(events, "events", {kAnyLength, 5});
        for (py::ssize_t i = 0; i < a.shape(0); ++i) {
            jevents.push_back({{"start", a.at(i, 0)},
                               {"type", a.at(i, 1)},
                               {"duration", a.at(i, 2)},
                               {"intensity", a.at(i, 3)},
                               {"sharpness", a.at(i, 4)}});
        }
    }
    doc["version"] = qvx_toolkit::kProjectClipVersion;  // the record's own values
    doc["events"] = jevents;
    doc["intensityCurves"] = curvesJson(intensityCurves, "intensity_curves");
    doc["sharpnessCurves"] = curvesJson(sharpnessCurves, "sharpness_curves");
    Clip clip;
    clip.source = kBuiltClip;
    clip.clip = qvx_toolkit::importProjectClip(doc, kBuiltClip, clip.report);
    clip.report.format = "built in code";
    return clip;
}

qvx_toolkit::ClipOptions clipOptions(std::optional<int32_t> rate, std::optional<int32_t> durationMs,
                                     bool keepOrder) {
    qvx_toolkit::ClipOptions options;
    options.keepOrder = keepOrder;
    options.rate = rate;
    options.durationMs = durationMs;
    options.rateName = "rate";  // the arguments' names, not the tool's options
    options.durationName = "duration";
    return options;
}

Clip finishedCopy(const Clip &c, std::optional<int32_t> rate, std::optional<int32_t> durationMs,
                  bool keepOrder) {
    Clip out = c;
    qvx_toolkit::finishClip(out.clip, out.source, clipOptions(rate, durationMs, keepOrder),
                            out.report);
    return out;
}

void bindClip(py::module_ &m) {
    py::class_<Clip> c(m, "Clip",
                       R"(A haptic clip in the clip record's own units: ms, percent, type codes.

``events`` is an int32 array of shape (n, 5): start ms, type (0 transient,
1 continuous, 10000 as the first event for the fixed-wave path), duration
ms, intensity % (-100..100), sharpness % (-100..100). Curves are lists of
int32 arrays of shape (k, 2): time ms, value % (intensity curves 0..100,
a factor; sharpness curves -100..100, an offset). ``total_time`` (ms)
and ``fs`` (Hz) are 0 until settled: ``render`` settles them as the
command-line tool does (the last event's end plus 1 ms; 24000 Hz).

A clip is immutable; build a new one to change it.)");
    c.def(py::init(&buildClip), py::arg("events") = py::none(),
          py::arg("intensity_curves") = py::none(), py::arg("sharpness_curves") = py::none(),
          py::arg("total_time") = py::none(), py::arg("fs") = py::none(),
          "A clip built in code, checked as a project clip file is (ValueError otherwise).");
    c.def_static(
        "load",
        [](py::handle path, OptionalWholeArgument rate, OptionalWholeArgument duration,
           bool keepOrder) {
            return clipArgument(py::str(pathString(path)), optionalWholeNumber(rate.value, "rate"),
                                optionalWholeNumber(duration.value, "duration"), keepOrder,
                                clipDeviceFor(py::none(), py::none()));
        },
        py::arg("path"), py::arg("rate") = py::none(), py::arg("duration") = py::none(),
        py::arg("keep_order") = false,
        R"(Reads a clip file in any format the tool reads, as the tool does.

The format is the one the name's suffix says (.json, .ahap, .haptic, .xml, in
any case), else the content's; an Android vibration file plays on the built-in
device (``load_android`` takes another).

The clip comes finished: curves split into 64-point pieces, length and rate
settled; ``rate`` and ``duration`` (ms) act as the tool's --rate and
--duration, ``keep_order`` as --keep-order. What cannot be converted is
reported with a UserWarning, and
``notes`` says how the clip was converted (the tool's --explain). Raises
OSError for a file that cannot be read, ValueError for its content.)");
    c.def(
        "finished",
        [](const Clip &clip, OptionalWholeArgument rate, OptionalWholeArgument duration,
           bool keepOrder) {
            return finishedCopy(clip, optionalWholeNumber(rate.value, "rate"),
                                optionalWholeNumber(duration.value, "duration"), keepOrder);
        },
        py::arg("rate") = py::none(), py::arg("duration") = py::none(),
          py::arg("keep_order") = false,
          "The clip as the library receives it: curves split, length and rate settled.");
    c.def(
        "to_json",
        [](const Clip &clip) {
            return qvx_toolkit::dumpReadable(qvx_toolkit::exportProjectClip(clip.clip));
        },
        "The project clip JSON (what ``quorvantelix convert`` writes).");
    c.def(
        "save",
        [](const Clip &clip, py::handle path, py::handle profile, py::handle motor) {
            const std::string target = pathString(path);
            std::vector<std::string> notes;
            qvx_toolkit::saveClip(clip.clip, target, {clip.file}, notes, "",
                                  clipDeviceFor(profile, motor));
            return notes;
        },
        py::arg("path"), py::arg("profile") = py::none(), py::arg("motor") = py::none(),
        R"(Writes the clip in the format the name's suffix says (.json, .ahap, .haptic, .xml).

Another suffix is refused (ValueError naming the valid ones). An Android haptic
file (.xml) is written for the device: the built-in one unless ``profile``
and ``motor`` are given. Written whole or not at all, never over the file the
clip was loaded from (ValueError). Returns what the file could not keep.)");
    c.def_property_readonly(
        "events", [](const Clip &clip) { return eventsArray(clip.clip); },
        "int32 (n, 5): start ms, type, duration ms, intensity %, sharpness %.");
    c.def_property_readonly(
        "intensity_curves", [](const Clip &clip) { return curvesList(clip.clip.intensityCurves); },
        "List of int32 (k, 2) arrays: time ms, value %.");
    c.def_property_readonly(
        "sharpness_curves", [](const Clip &clip) { return curvesList(clip.clip.sharpnessCurves); },
        "List of int32 (k, 2) arrays: time ms, value %.");
    c.def_property_readonly(
        "total_time", [](const Clip &clip) { return clip.clip.totalTime; },
        "Clip length in ms; 0 until settled.");
    c.def_property_readonly(
        "fs", [](const Clip &clip) { return clip.clip.fs; }, "Output rate in Hz; 0 until settled.");
    c.def_property_readonly(
        "source", [](const Clip &clip) { return clip.source; },
        "The file the clip came from, or \"clip\" for one built in code.");
    c.def_property_readonly(
        "format", [](const Clip &clip) { return clip.report.format; },
        "\"project clip\", \"AHAP\", \".haptic\", \"Android vibration XML\", \"Android haptic "
        "file v2\" or \"built in code\".");
    c.def_property_readonly(
        "notes", [](const Clip &clip) { return clip.report.notes; },
        "How the clip was converted (the tool's --explain).");
    c.def_property_readonly(
        "warnings", [](const Clip &clip) { return clip.report.warnings; },
        "What the import skipped or distrusted.");
    c.def("__repr__", [](const Clip &clip) {
        return "<quorvantelix.Clip " + clip.source + ": " +
               std::to_string(clip.clip.events.size()) + " events, " +
               std::to_string(clip.clip.totalTime) + " ms at " + std::to_string(clip.clip.fs) +
               " Hz>";
    });
}

// The object behind an argument that is not a path, or a TypeError naming it.
template <class Record>
const Record &recordArgument(py::handle arg, const char *argument, const char *type) {
    if (!py::isinstance<Record>(arg)) {
        throw py::type_error(std::string(argument) + ": expected a path or a " + type + ", got " +
                             std::string(py::str(arg.get_type().attr("__name__"))));
    }
    return arg.cast<const Record &>();
}

}  // namespace

bool isPath(py::handle arg) {
    return py::isinstance<py::str>(arg) ||
           py::isinstance(arg, py::module_::import("os").attr("PathLike"));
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

Motor motorArgument(py::handle arg) {
    if (arg.is_none()) return defaultMotorOf();
    if (isPath(arg)) {
        Motor mo;
        mo.file = pathString(arg);
        mo.record = qvx_toolkit::loadCheckedMotor(mo.file);
        mo.displacementLimitMm = qvx_toolkit::displacementLimitOf(mo.file);
        return mo;
    }
    const Motor &mo = recordArgument<Motor>(arg, "motor", "Motor");
    qvx_toolkit::requireMotorContract(mo.record, "motor");
    return mo;
}

Clip clipArgument(py::handle arg, std::optional<int32_t> rate, std::optional<int32_t> durationMs,
                  bool keepOrder, const qvx_toolkit::ClipDevice &device) {
    if (isPath(arg)) {
        Clip clip;
        clip.source = clip.file = pathString(arg);
        clip.clip = qvx_toolkit::loadClip(clip.source, clipOptions(rate, durationMs, keepOrder),
                                          clip.report, device);
        emitWarnings(clip.report);
        return clip;
    }
    return finishedCopy(recordArgument<Clip>(arg, "clip", "Clip"), rate, durationMs, keepOrder);
}

void saveOutput(const std::string &path, const std::vector<std::string> &inputs,
                std::function<void(qvx_toolkit::OutputSink &)> write) {
    qvx_toolkit::StagedOutputs outputs(inputs);
    outputs.add(path, std::move(write));
    outputs.commit();
}

void bindRecords(py::module_ &m) {
    bindProfile(m);
    bindMotor(m);
    bindClip(m);
}

}  // namespace qvx_python
