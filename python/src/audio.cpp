#include "audio.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/audio/channel_mix.h"
#include "toolkit/audio/clip_from_audio.h"
#include "toolkit/audio/sound_file.h"
#include "numpy_arrays.h"
#include "records.h"
#include "whole_numbers.h"

namespace py = pybind11;

namespace qvx_python {

namespace {

qvx_toolkit::AudioLayers layersFrom(const std::string &layers) {
    if (layers == "both") return qvx_toolkit::AudioLayers::Both;
    if (layers == "transients") return qvx_toolkit::AudioLayers::TransientsOnly;
    if (layers == "continuous") return qvx_toolkit::AudioLayers::ContinuousOnly;
    throw py::value_error("layers: \"" + layers +
                          "\" is not a layer choice; valid: \"both\", \"transients\", \"continuous\"");
}

// Samples of any float dtype, (n,) or (n, channels), mixed to one channel as
// the tool mixes a file's. Integer arrays are refused: their full scale is
// the caller's to say. More channels than frames is a channels-first array,
// refused with the fix.
std::vector<float> monoSamples(py::handle obj) {
    if (!py::isinstance<py::array>(obj) || py::reinterpret_borrow<py::array>(obj).dtype().kind() != 'f') {
        throw py::value_error("samples: expected a numpy array of float32 or float64 (full scale 1), got " +
                              describeDtype(obj));
    }
    auto array = py::array_t<float, py::array::c_style | py::array::forcecast>::ensure(obj);
    if (array.ndim() != 1 && array.ndim() != 2) {
        throw py::value_error("samples: expected shape (n,) or (n, channels), got " + describeShape(array));
    }
    const auto frames = static_cast<std::size_t>(array.shape(0));
    const auto channels = array.ndim() == 2 ? static_cast<std::size_t>(array.shape(1)) : 1;
    if (channels == 0) throw py::value_error("samples: expected at least one channel, got shape " + describeShape(array));
    if (channels > frames) {
        throw py::value_error("samples: shape " + describeShape(array) + " reads as " + std::to_string(channels) +
                              " channels of " + std::to_string(frames) +
                              " frame(s); a sound is (n, channels): pass samples.T for a channels-first array");
    }
    return qvx_toolkit::mixChannels(array.data(), frames, channels).samples;
}

}  // namespace

void bindAudio(py::module_ &m) {
    m.def(
        "clip_from_audio",
        [](py::handle sound, OptionalWholeArgument rateArg, const std::string &layers,
           double sensitivity, std::optional<double> minGap, double smoothing,
           std::optional<std::pair<double, double>> band, OptionalWholeArgument durationArg,
           const std::string &name) {
            const std::optional<int32_t> rate = optionalWholeNumber(rateArg.value, "rate");
            const std::optional<int32_t> duration = optionalWholeNumber(durationArg.value, "duration");
            qvx_toolkit::AudioClipOptions options;
            options.layers = layersFrom(layers);
            options.sensitivity = sensitivity;
            options.minGapMs = minGap;
            options.smoothingMs = smoothing;
            if (band) {
                options.bandLowHz = band->first;
                options.bandHighHz = band->second;
            }
            options.durationMs = duration;

            Clip clip;
            qvx_toolkit::Sound samples;
            if (isPath(sound)) {
                if (rate) throw py::value_error("rate: a sound file carries its own rate; leave rate out");
                clip.source = py::str(py::module_::import("os").attr("fspath")(sound));
                py::gil_scoped_release unlocked;
                samples = qvx_toolkit::readSound(clip.source, duration);
            } else {
                if (!rate) throw py::value_error("rate: the samples' rate in Hz is required with an array");
                samples.samples = monoSamples(sound);
                samples.rate = *rate;
                clip.source = name;
            }
            {
                py::gil_scoped_release unlocked;
                clip.clip = qvx_toolkit::clipFromAudio(samples.samples.data(), samples.samples.size(),
                                                       samples.rate, options, clip.source, clip.report);
            }
            clip.report.warnings.insert(clip.report.warnings.begin(), samples.warnings.begin(),
                                        samples.warnings.end());
            for (const auto &w : clip.report.warnings) {
                if (PyErr_WarnEx(PyExc_UserWarning, w.c_str(), 2) != 0) throw py::error_already_set();
            }
            return clip;
        },
        py::arg("sound"), py::arg("rate") = py::none(), py::kw_only(), py::arg("layers") = "both",
        py::arg("sensitivity") = 50.0, py::arg("min_gap") = py::none(), py::arg("smoothing") = qvx_toolkit::kDefaultSmoothingMs,
        py::arg("band") = py::none(), py::arg("duration") = py::none(), py::arg("name") = "sound",
        R"(A clip made from a sound, as ``quorvantelix clip from-audio`` makes it.

``sound`` is a numpy array of floats at full scale 1, shape (n,) or
(n, channels) (channels are mixed by their principal component, so that
opposite phases do not cancel; a channels-first array is refused), with its
``rate`` in Hz; or the path of a sound file (WAV, FLAC, OGG, ...), which
carries its own rate. Options as
the tool's: ``layers`` "both", "transients" or "continuous";
``sensitivity`` 0-100 %; ``min_gap`` and ``smoothing`` in ms (``min_gap``
None: 50 between hits, 30 between pulses of a noise, check's fusion limit); ``band``
(low, high) in Hz, 0 for an open edge; ``duration`` in ms (the sound's
first part, and the clip's length). ``name`` starts the messages about an
array. The Clip comes finished, with ``notes`` saying how it was derived;
warnings (a sound cut by ``duration``, a file cut short) are UserWarnings. ValueError for a
sound with nothing to feel (silence, under the noise floor) or an option out
of range, OSError for a file that cannot be opened.)");
}

}  // namespace qvx_python
