#include "check.h"

#include <pybind11/stl.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "android.h"
#include "toolkit/check/check_batch.h"
#include "toolkit/check/check_json.h"
#include "toolkit/clip_files/clip_files.h"
#include "toolkit/check/clip_check.h"
#include "toolkit/device/device_files.h"
#include "library_lock.h"
#include "records.h"
#include "toolkit/session/clip_simulation.h"

namespace py = pybind11;

namespace qvx_python {

namespace {

// Labels what the caller passed, not what it resolves to: None gives builtIn, a path gives its
// text and a ready object gives the object label.
std::string nameOf(py::handle arg, const char *builtIn, const char *object) {
    if (arg.is_none()) return builtIn;
    return isPath(arg) ? py::str(py::module_::import("os").attr("fspath")(arg)).cast<std::string>()
                       : object;
}

// The figures as the tool's --json gives them, as Python objects.
py::object checkClipArgument(py::handle clipArg, py::handle profileArg, py::handle motorArg,
                             const std::string &deviceName, double deviceMassG,
                             std::optional<double> displacementLimitMm, bool spread) {
    qvx_toolkit::CheckOptions options;
    options.spread = spread;
    options.deviceMassKg = qvx_toolkit::deviceMassFromGrams(deviceMassG, "device_mass_g");
    if (displacementLimitMm) {
        options.displacementLimitMm =
            qvx_toolkit::checkedDisplacementLimit(*displacementLimitMm, "displacement_limit_mm");
    }
    Profile profile = profileArgument(profileArg);
    const Motor motor = motorArgument(motorArg);
    qvx_toolkit::Device device;
    device.profile = std::move(profile.record);
    device.motor = motor.record;
    // The motor's own excursion limit, as the tool takes the motor JSON's.
    device.displacementLimitMm = motor.displacementLimitMm;
    device.profileName = nameOf(profileArg, "built-in profile", "profile object");
    device.motorName = nameOf(motorArg, "built-in motor", "motor object");
    // An Android vibration file plays through the device's own Vibrator.
    const Clip clip = clipArgument(clipArg, std::nullopt, std::nullopt, false,
                                   clipDeviceFor(*device.profile, device.motor));
    const std::string text = withEngine([&] {
        qvx_toolkit::ClipCheck result =
            qvx_toolkit::checkClip(clip.clip, clip.source, device, deviceName, options);
        result.conversionWarnings = clip.report.warnings;
        return qvx_toolkit::clipCheckJson(result).dump();
    });
    return py::module_::import("json").attr("loads")(text);
}

}  // namespace

void bindCheck(py::module_ &m) {
    m.def("check", &checkClipArgument, py::arg("clip"), py::arg("profile") = py::none(),
          py::arg("motor") = py::none(), py::arg("device") = "device",
          py::arg("device_mass_g") = qvx_sim::kTypicalPhoneMassKg * 1000.0,
          py::arg("displacement_limit_mm") = py::none(), py::arg("spread") = false,
          R"(Will the clip be felt, and felt as meant, on this device?

Renders the clip (a path or a ``Clip``) with the profile and motor (paths,
objects, or None for the built-in actuator's), simulates it on the device
and measures every rendered event on its own contribution. ``device_mass_g`` and ``displacement_limit_mm`` act as the
tool's --device-mass and --displacement-limit (by default the motor's own
limit); ``spread`` as its --spread (27 units). Returns what ``quorvantelix check --json`` prints, as a dict:
per event ``peakGs``, ``dominantFrequencyHz``, ``sensationLevelDb``,
``peakDurationMs``, ``primaryToResidualDb``, ``figureOfMeritDbPerMs``,
``ringDownMs`` and more; ``warnings``, each with its ``rule``, ``event``,
``figure``, ``threshold`` and ``message``; ``counts`` of warnings per
rule; ``conversionWarnings``, what reading the file could not keep;
``worst`` (None without warnings). ``device`` names the device in the result. ValueError for a clip
that cannot be checked, OSError for a file that cannot be read.)");
    m.def(
        "expand_clip_paths",
        [](const std::vector<py::object> &paths) {
            std::vector<std::string> given;
            for (const py::object &p : paths) {
                given.push_back(py::str(py::module_::import("os").attr("fspath")(p)));
            }
            return qvx_toolkit::expandClipPaths(given);
        },
        py::arg("paths"),
        R"(Paths as given, folders walked for clip files (any suffix the tool reads,
in any case), sorted by path; what ``quorvantelix check`` takes from a folder.
ValueError for a folder without clips.)");
    m.def(
        "is_clip_path",
        [](py::handle path) {
            return qvx_toolkit::isClipPath(py::str(py::module_::import("os").attr("fspath")(path)));
        },
          py::arg("path"), "Whether the name ends in a suffix of a clip format the tool reads.");
}

}  // namespace qvx_python
