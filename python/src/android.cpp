// The platform's vibration vocabulary from Python: both vibration file
// formats and one-line compositions read into clips for a device, and the
// device's capability answers.
#include "android.h"

#include <pybind11/stl.h>

#include "toolkit/android/android_clips.h"
#include "toolkit/clip/clip.h"
#include "toolkit/clip/input_error.h"
#include "toolkit/clip/json_input.h"
#include "library_lock.h"
#include "records.h"
#include "whole_numbers.h"

namespace py = pybind11;

namespace qvx_python {

namespace {

// Takes records that are already resolved, so callers that hold them skip the Python arguments. A
// missing rate becomes kDefaultRate. The range is checked before the costly measuring starts, and
// kMinRate and kMaxRate themselves pass.
qvx_android::Vibrator vibratorOf(const DevPara &p, const LmpPara &m, std::optional<int32_t> rate) {
    const int32_t r = rate ? *rate : qvx_toolkit::kDefaultRate;
    if (r < qvx_toolkit::kMinRate || r > qvx_toolkit::kMaxRate) {
        throw qvx_toolkit::InputError("rate: " + std::to_string(r) + " is out of range; valid range " +
                                      std::to_string(qvx_toolkit::kMinRate) + " to " +
                                      std::to_string(qvx_toolkit::kMaxRate) + " (Hz)");
    }
    // Measuring renders through the library: under its lock, without the GIL.
    return withEngine([&] { return qvx_toolkit::vibratorFor(p, m, r); });
}

qvx_android::Vibrator vibratorOf(py::handle profile, py::handle motor, std::optional<int32_t> rate) {
    // The arguments are resolved while the GIL is still held. The temporary Profile owns the
    // record dereferenced here and lives until the end of this full expression, so the reference
    // stays valid through the measuring.
    return vibratorOf(*profileArgument(profile).record, motorArgument(motor).record, rate);
}

// Leaves an absent rate or duration empty instead of filling in a default, so the reader can tell
// a given value from a missing one.
qvx_toolkit::ClipOptions options(std::optional<int32_t> rate, std::optional<int32_t> durationMs) {
    qvx_toolkit::ClipOptions o;
    o.rate = rate;
    o.durationMs = durationMs;
    return o;
}

}  // namespace

qvx_toolkit::ClipDevice clipDeviceFor(py::handle profile, py::handle motor) {
    py::object p = py::reinterpret_borrow<py::object>(profile);
    py::object m = py::reinterpret_borrow<py::object>(motor);
    return {[p, m](int32_t rate) { return vibratorOf(p, m, rate); }};
}

qvx_toolkit::ClipDevice clipDeviceFor(const DevPara &profile, const LmpPara &motor) {
    return {[&profile, &motor](int32_t rate) { return vibratorOf(profile, motor, rate); }};
}

void bindAndroid(py::module_ &m) {
    m.def(
        "load_android",
        [](py::handle path, py::handle profile, py::handle motor, OptionalWholeArgument rateArg,
           OptionalWholeArgument durationArg) {
            const std::optional<int32_t> rate = optionalWholeNumber(rateArg.value, "rate");
            const std::optional<int32_t> duration = optionalWholeNumber(durationArg.value, "duration");
            const qvx_android::Vibrator v = vibratorOf(profile, motor, rate);
            Clip clip;
            clip.source = clip.file = py::str(path);
            clip.clip = qvx_toolkit::loadAndroidClip(clip.source, v, options(rate, duration),
                                                     clip.report);
            return clip;
        },
        py::arg("path"), py::arg("profile") = py::none(), py::arg("motor") = py::none(),
        py::arg("rate") = py::none(), py::arg("duration") = py::none(),
        R"(Reads an Android vibration file (either format) as a Clip for the device.

The device (built-in unless a profile and motor are given) decides how the
file's amplitudes, frequencies and primitives play; ``notes`` says what did
not carry over. ValueError "path:line: field: message" for a malformed file
or one the device cannot play.)");
    m.def(
        "android_composition",
        [](const std::string &text, py::handle profile, py::handle motor, OptionalWholeArgument rateArg) {
            const std::optional<int32_t> rate = optionalWholeNumber(rateArg.value, "rate");
            const qvx_android::Vibrator v = vibratorOf(profile, motor, rate);
            Clip clip;
            clip.source = "--android";
            clip.clip = qvx_toolkit::androidCompositionClip(text, v, options(rate, std::nullopt),
                                                            clip.report);
            return clip;
        },
        py::arg("text"), py::arg("profile") = py::none(), py::arg("motor") = py::none(),
        py::arg("rate") = py::none(),
        R"(A composition written as text, e.g. "CLICK 1.0; delay 50; QUICK_RISE 0.5", as a Clip.)");
    m.def(
        "android_info",
        [](py::handle profile, py::handle motor, OptionalWholeArgument rate) {
            const qvx_android::Vibrator v =
                vibratorOf(profile, motor, optionalWholeNumber(rate.value, "rate"));
            return py::module_::import("json").attr("loads")(
                qvx_toolkit::androidInfoJson(v).dump());
        },
        py::arg("profile") = py::none(), py::arg("motor") = py::none(),
        py::arg("rate") = py::none(),
        "What `quorvantelix android info --json` prints, as a dict.");
}

}  // namespace qvx_python
