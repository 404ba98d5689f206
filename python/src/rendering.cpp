#include "rendering.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "android.h"
#include "clip/clip_samples.h"
#include "clip/library_clip.h"
#include "errors.h"
#include "numpy_arrays.h"
#include "whole_numbers.h"
#include "toolkit/output/csv_writer.h"
#include "toolkit/output/output_files.h"
#include "toolkit/output/wav_writer.h"
#include "toolkit/log/log_capture.h"
#include "toolkit/session/render.h"
#include "toolkit/session/silence_check.h"

namespace py = pybind11;

namespace qvx_python {

namespace {

// The longest clip at the highest rate the tool renders (40.1 s at 192 kHz):
// render_raw allocates no more, so that no rate can ask for gigabytes.
constexpr int64_t kMaxRawSamples = int64_t{qvx_toolkit::kMaxClipMs} * qvx_toolkit::kMaxRate / 1000;

// Copies the samples out of the numpy array, because the file writers are handed a std::vector.
std::vector<float> samplesVector(const Render &r) {
    return std::vector<float>(r.samples.data(), r.samples.data() + r.samples.size());
}

Render renderClipArgument(py::handle clipArg, py::handle profileArg, py::handle motorArg,
                          OptionalWholeArgument rateArg, OptionalWholeArgument durationArg, bool keepOrder) {
    const std::optional<int32_t> rate = optionalWholeNumber(rateArg.value, "rate");
    const std::optional<int32_t> duration = optionalWholeNumber(durationArg.value, "duration");
    // In the tool's order: profile, motor, then the clip.
    Profile profile = profileArgument(profileArg);
    const Motor motor = motorArgument(motorArg);
    // An Android vibration file plays through the device's own Vibrator.
    Clip clip = clipArgument(clipArg, rate, duration, keepOrder,
                             clipDeviceFor(*profile.record, motor.record));

    struct Outcome {
        qvx_toolkit::RenderResult result;
        ExportedState state;
    };
    Outcome outcome = withEngine([&] {
        Outcome o;
        o.result = qvx_toolkit::renderClip(clip.clip, *profile.record, motor.record, false);
        o.state = readExportedState();
        return o;
    });
    if (outcome.result.walk.refused) {
        raiseRefused(
            clip.source + ": the library refused the call: " + outcome.result.walk.endReason,
            outcome.result.walk.endReason, outcome.result.log);
    }
    // Warned as the tool warns: a clip of zeros plays nothing.
    const std::string silent = qvx_toolkit::silenceWarning(clip.source, clip.clip, outcome.result);
    if (!silent.empty() && PyErr_WarnEx(PyExc_UserWarning, silent.c_str(), 1) != 0) {
        throw py::error_already_set();
    }
    Render r;
    r.samples = adoptVector(std::move(outcome.result.samples));
    r.rate = clip.clip.fs;
    r.walk = outcome.result.walk;
    r.log = std::move(outcome.result.log);
    r.state = outcome.state;
    r.motor = motor;
    r.inputs = {clip.file, profile.file, motor.file};
    r.profile = std::shared_ptr<const DevPara>(std::move(profile.record));
    r.eventStarts = qvx_clip::eventStartSamples(clip.clip);
    r.clip = std::move(clip);
    return r;
}

using Rows = py::array_t<int32_t, py::array::c_style>;

bool isEmptySequence(py::handle obj) {
    return (py::isinstance<py::sequence>(obj) || py::isinstance<py::array>(obj)) &&
           !py::isinstance<py::str>(obj) && py::len(obj) == 0;
}

// int32 rows of `width` words; an empty list (which numpy would make a
// one-dimensional array) is no row.
Rows rowsOf(py::handle obj, const std::string &name, py::ssize_t width) {
    if (isEmptySequence(obj)) return Rows(std::vector<py::ssize_t>{0, width});
    return requireArray<int32_t>(obj, name, {kAnyLength, width});
}

// Curves as the record takes them: (times, values), each int32 (c, 64);
// a (2, c, 64) array is such a pair; None, [] and ([], []) are no curve.
std::pair<Rows, Rows> curveSlots(py::handle curves, const std::string &name) {
    if (curves.is_none() || isEmptySequence(curves)) {
        return {Rows(std::vector<py::ssize_t>{0, QVX_CURVE_SLOTS}),
                Rows(std::vector<py::ssize_t>{0, QVX_CURVE_SLOTS})};
    }
    if (!py::isinstance<py::sequence>(curves) && !py::isinstance<py::array>(curves)) {
        throw py::value_error(name +
                              ": expected (times, values), two int32 arrays of shape (c, 64)");
    }
    if (py::len(curves) != 2) {
        throw py::value_error(
            name + ": expected (times, values), two int32 arrays of shape (c, 64), got " +
            std::to_string(py::len(curves)) + " items");
    }
    auto times = rowsOf(curves[py::int_(0)], name + " times", QVX_CURVE_SLOTS);
    auto values = rowsOf(curves[py::int_(1)], name + " values", QVX_CURVE_SLOTS);
    if (times.shape(0) != values.shape(0)) {
        throw py::value_error(name + ": " + std::to_string(times.shape(0)) +
                              " curves of times but " + std::to_string(values.shape(0)) +
                              " of values");
    }
    return {times, values};
}

// numpy lengths are wider than the record's int32 counts. 2147483647 passes; one more throws
// instead of wrapping to a negative count.
int32_t countOf(py::ssize_t n, const std::string &name) {
    if (n > INT32_MAX) throw py::value_error(name + ": more than 2147483647");
    return static_cast<int32_t>(n);
}

std::vector<int32_t> words(const py::array_t<int32_t, py::array::c_style> &a) {
    return std::vector<int32_t>(a.data(), a.data() + a.size());
}

Render renderRaw(py::handle eventsArg, py::handle intensityCurves, py::handle sharpnessCurves,
                 WholeArgument totalTimeArg, WholeArgument fsArg, const Profile &profile,
                 const Motor &motor) {
    const int32_t totalTimeMs = wholeNumber(totalTimeArg.value, "total_time_ms");
    const int32_t fs = wholeNumber(fsArg.value, "fs");
    auto events = rowsOf(eventsArg, "events", 9);
    auto intensity = curveSlots(intensityCurves, "intensity_curves");
    auto sharpness = curveSlots(sharpnessCurves, "sharpness_curves");

    // Counts the library's record cannot hold are refused before anything is copied.
    countOf(events.shape(0), "events");
    countOf(intensity.first.shape(0), "intensity_curves");
    countOf(sharpness.first.shape(0), "sharpness_curves");
    const qvx_clip::LibraryClip packed = qvx_clip::libraryClipOfWords(
        words(events), words(intensity.first), words(intensity.second), words(sharpness.first),
        words(sharpness.second), totalTimeMs, fs);
    const int64_t length = Vib_MoveX_OutputLength(&packed.para);
    if (length > kMaxRawSamples) {
        throw py::value_error("render_raw: " + std::to_string(totalTimeMs) + " ms at " +
                              std::to_string(fs) + " Hz is " + std::to_string(length) +
                              " output samples; at most " + std::to_string(kMaxRawSamples) +
                              " (40.1 s at 192000 Hz) are rendered");
    }

    struct Outcome {
        std::vector<float> samples;
        std::vector<std::string> log;
        ExportedState state;
        qvx::CallOutcome call;
    };
    Outcome outcome = withEngine([&] {
        Outcome o;
        // Zero-filled, and never empty: a call the library refuses writes nothing.
        o.samples.assign(static_cast<std::size_t>(std::max<int64_t>(length, 1)), 0.0f);
        qvx_toolkit::logCaptureBegin(false);
        // The call behind Vib_MoveX_Algo, which also says how it ended.
        o.call = qvx::RenderClip(&packed.para, profile.record.get(), &motor.record, o.samples.data());
        o.log = qvx_toolkit::logCaptureEnd();
        o.state = readExportedState();
        o.samples.resize(static_cast<std::size_t>(std::max<int64_t>(length, 0)));
        return o;
    });
    const qvx_toolkit::WalkReport walk = qvx_toolkit::reportWalk(outcome.call, outcome.log);
    if (walk.refused) {
        raiseRefused("the library refused the call: " + walk.endReason, walk.endReason,
                     outcome.log);
    }
    Render r;
    r.samples = adoptVector(std::move(outcome.samples));
    r.rate = fs;
    r.walk = walk;
    r.log = std::move(outcome.log);
    r.state = outcome.state;
    r.motor = motor;
    r.inputs = {profile.file, motor.file};
    for (py::ssize_t i = 0; i < events.shape(0); ++i) {
        r.eventStarts.push_back(qvx_clip::eventStartSample(events.at(i, QVX_EVENT_START), fs));
    }
    return r;
}

}  // namespace

// The class is registered before the functions, so that pybind11 can show its Python name in their
// generated signatures.
void bindRendering(py::module_ &m) {
    py::class_<Render> c(m, "Render", R"(One call of the library: its output and what it reported.

``samples`` (float32) are the drive as fractions of the motor's Umax at
``rate`` Hz, exactly as the C entry point writes them. ``events_rendered``
counts the events that added to them; ``walk_ended`` says whether an event
that did not fit stopped the walk, ``ended_at_event`` which (its index;
-1 before the first event) and ``end_reason`` why, in the library's own
words. ``log`` holds every log line of the call and ``state`` the exported
objects as the call left them.)");
    c.def_readonly("samples", &Render::samples, "Drive samples, float32, fractions of Umax.");
    c.def_readonly("rate", &Render::rate, "Output rate, Hz.");
    c.def_property_readonly(
        "events_rendered", [](const Render &r) { return r.walk.eventsRendered; },
        "Events that added to the output.");
    c.def_property_readonly(
        "events_entered", [](const Render &r) { return r.walk.eventsEntered; },
        "Events the walk reached.");
    c.def_property_readonly(
        "walk_ended", [](const Render &r) { return r.walk.ended; },
        "An event that did not fit ended the walk early.");
    c.def_property_readonly(
        "ended_at_event",
        [](const Render &r) -> std::optional<int> {
            // -1 is a real answer here (ended before the first event), so a walk that ran to its
            // end needs None to be told apart from it.
            if (!r.walk.ended) return std::nullopt;
            return r.walk.endedAtEvent;
        },
        "Index of the event that ended the walk (-1: before the first), None if none did.");
    c.def_property_readonly(
        "end_reason",
        [](const Render &r) -> std::optional<std::string> {
            if (!r.walk.ended) return std::nullopt;
            return r.walk.endReason;
        },
        "The library's line saying why the walk ended, None if it did not.");
    c.def_property_readonly(
        "fixed_wave", [](const Render &r) { return r.walk.fixedWave; },
        "The clip took the fixed-wave path (first event type 10000).");
    c.def_readonly("log", &Render::log, "Every log line of the call, in order.");
    // The dict is built anew on each access from the state stored in the Render, so changing it
    // does not alter the Render.
    c.def_property_readonly(
        "state", [](const Render &r) { return exportedStateDict(r.state); },
        "The exported objects after the call: evPara, cvPara, realIS, isAWave, "
        "isLowSampleRate (pointer fields left out).");
    c.def_readonly("clip", &Render::clip, "The clip as rendered (finished), None for render_raw.");
    // Returned by value: each access hands out a copy of the Render's own Motor.
    c.def_property_readonly(
        "motor", [](const Render &r) { return r.motor; },
        "The motor record the clip was rendered for.");
    c.def_property_readonly(
        "event_starts",
        [](const Render &r) {
            // Copied because adoptVector takes over the vector it is given and the Render must
            // keep its own. The fixed uint64 gives the array the same dtype whatever the
            // platform's size_t is.
            std::vector<uint64_t> starts(r.eventStarts.begin(), r.eventStarts.end());
            return adoptVector(std::move(starts));
        },
        "First output sample of every event of the clip, as the library places it.");
    c.def(
        "save_wav",
        [](const Render &r, py::handle path) {
            // os.fspath accepts a str or a path object such as pathlib.Path and raises TypeError
            // for others, such as an int, which could otherwise be turned into a file name.
            const std::string target = py::str(py::module_::import("os").attr("fspath")(path));
            // Done first, so that a target it rejects costs no copy of the samples and starts no
            // output.
            qvx_toolkit::checkWavTarget(target);
            const std::vector<float> samples = samplesVector(r);
            saveOutput(target, r.inputs, [&](qvx_toolkit::OutputSink &out) {
                qvx_toolkit::writeWav(out, samples, r.rate);
            });
        },
        py::arg("path"),
        "32-bit float mono WAV, as ``quorvantelix render -o``; never over the clip, profile or "
        "motor file it was rendered from (ValueError).");
    c.def(
        "save_csv",
        [](const Render &r, py::handle path) {
            const std::string target = py::str(py::module_::import("os").attr("fspath")(path));
            const std::vector<float> samples = samplesVector(r);
            saveOutput(target, r.inputs, [&](qvx_toolkit::OutputSink &out) {
                qvx_toolkit::writeCsv(out, samples, r.rate);
            });
        },
        py::arg("path"),
        "CSV of time in s and sample, as ``quorvantelix render --csv``; never over the files it "
        "was rendered from (ValueError).");
    c.def("__len__", [](const Render &r) { return r.samples.size(); });
    c.def("__repr__", [](const Render &r) {
        // The parentheses around the conditional are needed, as + binds tighter than ?:.
        return "<quorvantelix.Render " + std::to_string(r.samples.size()) + " samples at " +
               std::to_string(r.rate) + " Hz, " + std::to_string(r.walk.eventsRendered) +
               " events rendered" + (r.walk.ended ? ", walk ended" : "") + ">";
    });

    // None for `rate` or `duration` arrives as an empty optional through pybind11/stl.h, so "not
    // given" stays distinct from 0.
    m.def("render", &renderClipArgument, py::arg("clip"), py::arg("profile") = py::none(),
          py::arg("motor") = py::none(), py::arg("rate") = py::none(),
          py::arg("duration") = py::none(), py::arg("keep_order") = false,
          R"(Renders a clip as ``quorvantelix render`` does and returns a Render.

``clip`` is a path (project clip JSON, AHAP, ``.haptic``, Android vibration
XML) or a Clip;
``profile`` and ``motor`` are paths or Profile/Motor objects, the built-in
default actuator's when None. ``rate`` (Hz), ``duration`` (ms) and
``keep_order`` act as the tool's --rate, --duration and --keep-order.
Profiles and motors must keep the records' contract. Raises ValueError for bad input (the tool's message),
OSError for a file that cannot be read, RefusedError when the library
refuses the call. Serialised with every other call; the GIL is released
while the library renders.)");
    // `profile` and `motor` are typed parameters that do not go through profileArgument and
    // motorArgument, so the path and None handling of render does not apply. The curve sets have
    // no default: a caller without curves passes None for each.
    m.def("render_raw", &renderRaw, py::arg("events"), py::arg("intensity_curves"),
          py::arg("sharpness_curves"), py::arg("total_time_ms"), py::arg("fs"), py::arg("profile"),
          py::arg("motor"),
          R"(Calls the C entry point with the records as numpy arrays, nothing checked or converted.

``events``: int32 (n, 9), the record's nine words per event (start ms, type,
duration ms, intensity %, sharpness %, four spare words). Each curve set is
``(times, values)``, two int32 arrays of shape (c, 64) (a (2, c, 64) array
will do), or None (or empty lists) for none. ``profile`` and ``motor`` are Profile and Motor
objects, passed as they are. The buffers are read in place when they are
C-contiguous int32; lists and other dtypes are converted when no value
changes. Raises ValueError for arrays of the wrong shape or values that
do not convert,
RefusedError when the library refuses the call.)");
}

}  // namespace qvx_python
