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


}  // namespace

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
            qvx_toolkit::ImportReport written;
            qvx_toolkit::saveClip(clip.clip, target, {clip.file}, written, "",
                                  clipDeviceFor(profile, motor));
            return written.warnings;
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


}  // namespace qvx_python
